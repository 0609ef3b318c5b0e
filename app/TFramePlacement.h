#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <string>

class TMainForm;

// Where and how the main window opens. On the first start: large enough to
// show a quest window whole, within the screen's available area. Afterwards:
// where the user left it (position, size, maximized), kept in the options
// file in a section of its own, so "Options" is never touched. The section is
// written at exit only when the file exists already or the user moved or
// resized the frame: a plain start and exit creates no file.
class TFramePlacement : public QObject {
  public:
    static constexpr const char* Section = "Main Window";
    // The main window's design size, the least it opens at.
    static constexpr QSize DesignSize{648, 613};

    struct TPlacement {
        // The frame's client area when not maximized.
        QRect Normal;
        bool Maximized = false;
        bool operator==(const TPlacement&) const = default;
    };
    // The stored placement, when the file holds a whole one.
    static std::optional<TPlacement> Read(const std::string& iniFileName);
    // Raises Exception naming the file when it cannot be written.
    static void Write(const std::string& iniFileName, const TPlacement& placement);

    // The first start's geometry: the design size or the size wanted, the
    // larger, never more than available, centred in it.
    static QRect FirstStart(QSize wanted, const QRect& available);
    // A stored geometry made to fit available: no larger, and moved inside.
    static QRect Fitted(const QRect& stored, const QRect& available);
    // The frame size whose MDI area shows a quest window of size child whole.
    static QSize FrameFor(const TMainForm& frame, QSize child);

    // Places frame (not shown yet) as stored in iniFileName, or for a first
    // start with room for a quest window of the size childSize gives (asked
    // only then); writes the placement when the frame closes, if due.
    TFramePlacement(TMainForm& frame, const std::function<QSize()>& childSize,
                    std::string iniFileName);

    // What the frame's placement is now.
    TPlacement Current() const;
    // Writes the placement if the file exists or it differs from where the
    // frame was put. A failed write is passed over: the frame is closing,
    // and its place is no reason to stop that.
    void SaveIfDue();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TMainForm& FFrame;
    std::string FIniFileName;
    // Where the frame was put, as the window system then placed it.
    TPlacement FPlaced;
    bool FShown = false;
};
