/*
 * Restores the main window's place at construction and saves it when the frame reports that it
 * closed. A stored placement is fitted to the present screen; without one, the size is worked out
 * from the quest window, the frame's decorations and the design size. FPlaced remembers where the
 * frame ended up, and SaveIfDue compares against it to tell whether the user has changed anything.
 * That baseline is taken twice, in the constructor and again just after the first show.
 */
#include "TFramePlacement.h"

#include "Exception.h"
#include "NativeFiles.h"
#include "TIniFile.h"
#include "main.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <filesystem>
#include <system_error>

namespace {

// With the error_code overload, a path that cannot be examined counts as missing instead of
// raising.
bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(PathFromUtf8(path), error);
}

// With no screen at all, a rectangle of the design size at the origin stands in, so the callers
// need no special case.
QRect Available(const TMainForm& frame) {
    const QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), TFramePlacement::DesignSize);
}

} // namespace

std::optional<TFramePlacement::TPlacement> TFramePlacement::Read(const std::string& iniFileName) {
    const TIniFile ini(iniFileName);
    constexpr std::int32_t missing = -1;
    const std::int32_t width = ini.ReadInteger(Section, "Width", missing);
    const std::int32_t height = ini.ReadInteger(Section, "Height", missing);
    // -1 can be a real coordinate, on a screen left of or above the primary one, so a missing
    // position needs a value no window has. For the sizes -1 will do, since anything not above
    // zero is refused anyway.
    const std::int32_t left = ini.ReadInteger(Section, "Left", INT32_MIN);
    const std::int32_t top = ini.ReadInteger(Section, "Top", INT32_MIN);
    if (width <= 0 || height <= 0 || left == INT32_MIN || top == INT32_MIN)
        return std::nullopt;
    return TPlacement{QRect(left, top, width, height), ini.ReadBool(Section, "Maximized", false)};
}

void TFramePlacement::Write(const std::string& iniFileName, const TPlacement& placement) {
    TIniFile(iniFileName)
        .WriteStrings(Section, {{"Left", std::to_string(placement.Normal.left())},
                                {"Top", std::to_string(placement.Normal.top())},
                                {"Width", std::to_string(placement.Normal.width())},
                                {"Height", std::to_string(placement.Normal.height())},
                                {"Maximized", placement.Maximized ? "1" : "0"}});
}

// The limit is applied last, so the screen wins over the design size. Wanted 900 x 500 on 800 x
// 1000 available: the larger of each gives 900 x 613, the limit 800 x 613.
QRect TFramePlacement::FirstStart(QSize wanted, const QRect& available) {
    const QSize size = DesignSize.expandedTo(wanted).boundedTo(available.size());
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(available.center());
    return placed;
}

// The size is cut first, so that moving alone can bring the rest inside. With 1920 pixels from x =
// 0, a window 648 wide stored at 1800 ends at 2447; its right edge moves to 1919 and its left to
// 1272.
QRect TFramePlacement::Fitted(const QRect& stored, const QRect& available) {
    QRect fitted(stored.topLeft(), stored.size().boundedTo(available.size()));
    if (fitted.right() > available.right())
        fitted.moveRight(available.right());
    if (fitted.bottom() > available.bottom())
        fitted.moveBottom(available.bottom());
    if (fitted.left() < available.left())
        fitted.moveLeft(available.left());
    if (fitted.top() < available.top())
        fitted.moveTop(available.top());
    return fitted;
}

QSize TFramePlacement::FrameFor(const TMainForm& frame, QSize child) {
    // The subwindow's frame and title bar around the quest window, the MDI
    // area's own frame, then the menu bar and the status bar.
    const QStyle* style = frame.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &frame);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &frame);
    const int area = 2 * frame.MdiArea()->frameWidth();
    const QSize subWindow = child + QSize(2 * border, 2 * border + title);
    // The frame may not have been shown yet, so the bars have no laid-out height; their size hints
    // are used instead.
    const int bars = frame.menuBar()->sizeHint().height() + frame.statusBar()->sizeHint().height();
    return subWindow + QSize(area, area + bars);
}

TFramePlacement::TFramePlacement(TMainForm& frame, const std::function<QSize()>& childSize,
                                 std::string iniFileName)
    : QObject(&frame), FFrame(frame), FIniFileName(std::move(iniFileName)) {
    const QRect available = Available(frame);
    const std::optional<TPlacement> stored = Read(FIniFileName);
    if (stored) {
        // The normal geometry is set before the maximized state, so that the frame has a place to
        // return to when the user restores it.
        frame.setGeometry(Fitted(stored->Normal, available));
        if (stored->Maximized)
            frame.setWindowState(frame.windowState() | Qt::WindowMaximized);
    } else {
        frame.setGeometry(FirstStart(FrameFor(frame, childSize()), available));
    }
    FPlaced = Current();
    frame.installEventFilter(this);
    connect(&frame, &TMainForm::FrameClosed, this, &TFramePlacement::SaveIfDue);
}

// While the frame is maximized, geometry() is the maximized area; storing that would lose the size
// to restore to.
TFramePlacement::TPlacement TFramePlacement::Current() const {
    const bool maximized = FFrame.isMaximized();
    return TPlacement{maximized ? FFrame.normalGeometry() : FFrame.geometry(), maximized};
}

// An existing file is written even when nothing moved; the comparison matters just when there is
// no file yet.
void TFramePlacement::SaveIfDue() {
    const TPlacement now = Current();
    if (!FileExists(FIniFileName) && now == FPlaced)
        return;
    try {
        Write(FIniFileName, now);
    } catch (const Exception&) {
    }
}

bool TFramePlacement::eventFilter(QObject* watched, QEvent* event) {
    // Once shown, the window system may still move the frame to where it
    // puts windows; that is not the user's doing.
    if (watched == &FFrame && event->type() == QEvent::Show && !FShown) {
        FShown = true;
        // The zero timer fires once control is back in the event loop, after this show event has
        // been handled. FShown keeps later shows from moving the baseline, which would hide the
        // user's own changes from SaveIfDue.
        QTimer::singleShot(0, this, [this] { FPlaced = Current(); });
    }
    // The event is watched, not consumed: the frame still has to receive it.
    return QObject::eventFilter(watched, event);
}
