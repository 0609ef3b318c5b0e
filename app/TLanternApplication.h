#pragma once

#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// The application object. Exceptions that reach the event loop end up in its
// default error box (the message and "." under the caption "Lantern 95"),
// after which the program goes on with the next event.
class TLanternApplication : public QApplication {
  public:
    TLanternApplication(int& argc, char** argv);
    ~TLanternApplication() override;

    bool notify(QObject* receiver, QEvent* event) override;

    static void ShowException(const char* message);
    // Runs work; an exception it raises is shown by the default error box and
    // ends it. False when that happened. Slots that reach the model go through
    // here, since no exception may cross Qt's event dispatch.
    static bool Guard(const std::function<void()>& work);

    // Creates the forms in their order (MainForm, HashForm, NotImplemented,
    // About, OptionsForm, UpdateForm) with the data files of dataFolder, and
    // sets their global pointers; only the main window is shown later, by Run.
    // Raises what the main window's data files raise, with no form left.
    void CreateForms(const std::string& dataFolder);
    // Destroys the forms, the last created first, and clears their pointers.
    void DestroyForms();

    // The whole start-up: help folder, forms, the main window shown, the
    // message loop until the main window closes. An exception escaping it is
    // shown by the default error box; the result is then 1.
    int Run();
    // The quest files Run opens, each as "&Open Quest" would, once the main
    // window is shown (those named on the command line).
    void SetStartupFiles(std::vector<std::string> files) { FStartupFiles = std::move(files); }
    // The same with the data files and the help folder in dataFolder.
    int Run(const std::string& dataFolder);

  private:
    // Owned forms in creation order.
    std::vector<std::unique_ptr<QWidget>> FForms;
    std::vector<std::string> FStartupFiles;
};
