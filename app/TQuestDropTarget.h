#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QMimeData;
class QWidget;

// The quest files among dropped data: local files whose name ends in ".qbn"
// in any case, in the order dropped; folders and everything else left out.
std::vector<std::string> QuestFilesIn(const QMimeData* data);

// Makes a window take drops of quest files: a drag that carries at least one
// is accepted, and on the drop each quest file it carries is handed to open,
// once the drop has been answered (a box that open shows must not hold up the
// dragging program). Any other drag is left to the window as if this were not
// there. Owned by the window.
class TQuestDropTarget : public QObject {
    Q_OBJECT
  public:
    TQuestDropTarget(QWidget& window, std::function<void(const std::string& path)> open);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::function<void(const std::string&)> FOpen;
};
