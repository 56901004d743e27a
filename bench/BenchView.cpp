// The real application object offscreen with a set of files: the load as the
// command line gives it (timed from the start of the process) or as a drop
// gives it (timed from the drop, with the longest time the event loop did not
// answer), to the end of the paint that lays every block out; a paint after
// Page Down; a relayout after a change of the sample size; the peak resident
// memory. Prints one line of
// "name=value" figures; it measures, it asserts nothing.
//
//   qolt-bench-view [--workers N] [--drop] [--first-paint] [--list FILE] [--text TEXT]
//                   [FONT...]
//
// --first-paint ends the process as soon as the first paint is done (a whole
// process timed from outside, beside bench's minimal window).
//
// The files are named on the command line, or with --drop dropped on the
// empty window. FILE holds one path per line (a set too long for a command
// line). TEXT (UTF-8) is the sample text in the profile. HOME and
// the XDG folders point into a temporary folder, so the real profile and
// fonts folder are never touched; the folder goes when the run ends.
#include "app/CMainFrame.h"
#include "app/CQoltApp.h"
#include "document/CQoltDoc.h"
#include "framework/AfxDragDrop.h"
#include "framework/AfxDropTarget.h"
#include "framework/AfxWinMain.h"
#include "framework/CDocTemplate.h"
#include "framework/CWnd.h"
#include "platform/MeasureAhead.h"
#include "tests/support/PrivateHome.h"
#include "view/CQoltView.h"

#include <QApplication>
#include <QDialog>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QSettings>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

std::filesystem::path g_privateHome;

// Ends the process at once, as a measured run ends, without its private home.
[[noreturn]] void EndRun(int nCode) {
    std::error_code ec;
    std::filesystem::remove_all(g_privateHome, ec);
    std::_Exit(nCode);
}

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Times the paints of the view's client area that lay the blocks out: seen by
// the application first, the paint is delivered inside the filter, between
// two clock readings.
class PaintWatch : public QObject {
public:
    PaintWatch(const CQoltView* pView, const QWidget* pClient)
        : m_pView(pView), m_pClient(pClient) {}
    double m_layoutMs = 0; // the last layout paint
    Clock::time_point m_layoutEnd;
    bool m_bFirstPaintExits = false;
    std::function<void()> m_onLayoutPainted; // once, at the end of the next layout paint
    // Set when a dialog was hidden (the progress dialog closing).
    bool m_bDialogClosed = false;
    Clock::time_point m_dialogClosed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && qobject_cast<QDialog*>(watched) != nullptr &&
            !m_bDialogClosed) {
            m_bDialogClosed = true;
            m_dialogClosed = Clock::now();
        }
        if (event->type() == QEvent::Paint && watched == m_pClient && m_bFirstPaintExits &&
            !m_bInside) {
            m_bInside = true;
            QCoreApplication::sendEvent(watched, event);
            EndRun(0);
        }
        if (event->type() != QEvent::Paint || watched != m_pClient || m_bInside ||
            m_pView->m_bLayoutDone || m_pView->m_nItems == 0)
            return QObject::eventFilter(watched, event);
        m_bInside = true;
        const Clock::time_point start = Clock::now();
        QCoreApplication::sendEvent(watched, event);
        m_layoutEnd = Clock::now();
        m_layoutMs = std::chrono::duration<double>(m_layoutEnd - start).count() * 1000;
        m_bInside = false;
        if (m_onLayoutPainted) {
            m_onLayoutPainted();
            m_onLayoutPainted = nullptr;
        }
        return true;
    }

private:
    const CQoltView* m_pView;
    const QWidget* m_pClient;
    bool m_bInside = false;
};

// A drag's URL list as a platform's drag hands it over: the bytes as the
// source sent them, and a list of URLs converted from them when asked for
// one. (QMimeData's own setData converts such a list at once.)
class OfferedUrlList : public QMimeData {
public:
    explicit OfferedUrlList(QByteArray list) : m_list(std::move(list)) {}
    QStringList formats() const override { return {QStringLiteral("text/uri-list")}; }
    bool hasFormat(const QString& format) const override {
        return format == QLatin1String("text/uri-list");
    }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (format != QLatin1String("text/uri-list"))
            return {};
        if (type != QMetaType::fromType<QVariantList>())
            return m_list;
        QVariantList urls;
        for (const QByteArray& line : m_list.split('\n'))
            if (!line.trimmed().isEmpty())
                urls.append(QUrl(QString::fromUtf8(line.trimmed())));
        return urls;
    }

private:
    QByteArray m_list;
};

// Runs `fn` when the event loop gets to an event posted now.
void PostCall(QObject* receiver, std::function<void()> fn) {
    QMetaObject::invokeMethod(receiver, std::move(fn), Qt::QueuedConnection);
}

double PeakResidentMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The processor time of the whole process so far, every thread's, user and
// system.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + double(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

CQoltApp theApp;

int main(int argc, char** argv) {
    const Clock::time_point launch = Clock::now();
    std::vector<std::string> files;
    bool drop = false;
    const char* text = nullptr;
    bool firstPaint = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--workers") == 0 && i + 1 < argc) {
            platform::MeasureAhead::SetWorkerCount(static_cast<unsigned>(std::atoi(argv[++i])));
        } else if (std::strcmp(argv[i], "--text") == 0 && i + 1 < argc) {
            text = argv[++i];
        } else if (std::strcmp(argv[i], "--drop") == 0) {
            drop = true;
        } else if (std::strcmp(argv[i], "--first-paint") == 0) {
            firstPaint = true;
        } else if (std::strcmp(argv[i], "--list") == 0 && i + 1 < argc) {
            std::ifstream list(argv[++i]);
            for (std::string line; std::getline(list, line);)
                if (!line.empty())
                    files.push_back(line);
        } else {
            files.emplace_back(argv[i]);
        }
    }
    g_privateHome = MakePrivateHome("qolt-bench");
    if (g_privateHome.empty())
        return 2;
    if (text != nullptr) {
        QSettings profile("Marlith products", "Qolt");
        profile.setValue("Settings/Text", QString::fromUtf8(text));
    }
    // Qt's own offscreen platform, whatever the environment says.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::vector<std::string> args = {"qolt"};
    if (!drop)
        args.insert(args.end(), files.begin(), files.end());
    std::vector<char*> argvQolt;
    argvQolt.reserve(args.size() + 1);
    for (std::string& s : args)
        argvQolt.push_back(s.data());
    argvQolt.push_back(nullptr);
    AfxSetCommandLine(static_cast<int>(args.size()), argvQolt.data());

    static int qtArgc = 1;
    static char* qtArgv[] = {argv[0], nullptr};
    QApplication application(qtArgc, qtArgv);
    QApplication::setQuitOnLastWindowClosed(false);

    if (!theApp.InitInstance()) {
        std::fprintf(stderr, "qolt-bench-view: the start-up failed\n");
        EndRun(1);
    }
    const double started = Since(launch);
    CDocTemplate& tmpl = *theApp.m_templateList.front();
    POSITION pos = tmpl.GetFirstDocPosition();
    auto* pDoc = static_cast<CQoltDoc*>(tmpl.GetNextDoc(pos));
    pos = pDoc->GetFirstViewPosition();
    auto* pView = static_cast<CQoltView*>(pDoc->GetNextView(pos));
    QWidget* client = pView->ClientWidget();
    PaintWatch watch(pView, client);
    watch.m_bFirstPaintExits = firstPaint;
    application.installEventFilter(&watch);
    auto paintLayout = [&] {
        while (!pView->m_bLayoutDone && pView->m_nItems > 0)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    // Runs the loop until the layout is complete, every width taken.
    auto completeLayout = [&] {
        paintLayout();
        while (pView->WidthsPending() > 0)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    };
    // A zero timer notes every time the event loop answers; the longest
    // time it did not.
    Clock::time_point lastAnswer = Clock::now();
    double longestGap = 0;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double>(now - lastAnswer).count());
        lastAnswer = now;
    });
    auto startGaps = [&] {
        longestGap = 0;
        lastAnswer = Clock::now();
        answer.start();
    };
    auto endGaps = [&] {
        longestGap = std::max(longestGap, Since(lastAnswer));
        answer.stop();
        return longestGap * 1000;
    };

    std::string figures;
    char line[768];
    if (!drop) {
        // The first paint, as the message loop brings it after the start-up;
        // then the time until the loop answers an event posted at its end,
        // and until the layout is complete.
        Clock::time_point answered;
        bool bAnswered = false;
        watch.m_onLayoutPainted = [&] {
            PostCall(&application, [&] {
                answered = Clock::now();
                bAnswered = true;
            });
            startGaps();
        };
        paintLayout();
        const Clock::time_point painted = watch.m_layoutEnd;
        while (!bAnswered)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        completeLayout();
        const double complete = Since(painted);
        std::snprintf(
            line, sizeof line,
            "start_load_s=%.3f start_to_paint_s=%.3f layout_paint_ms=%.1f "
            "start_answer_ms=%.1f start_complete_s=%.3f start_gap_ms=%.1f",
            started, std::chrono::duration<double>(painted - launch).count(), watch.m_layoutMs,
            std::chrono::duration<double>(answered - painted).count() * 1000, complete, endGaps());
        figures += line;
        std::snprintf(line, sizeof line, " start_cpu_s=%.3f", CpuSeconds());
        figures += line;
    } else {
        // The empty window first, then a drop as the window gets it, the
        // progress dialog pumping once per file. From the dialog's closing:
        // the time until the loop has painted the new set and answers an
        // event posted then, and until the layout is complete.
        QApplication::processEvents();
        // The drag as a file manager offers it (its URL list as bytes): the
        // pause while it enters the window, and the conversion of its names
        // that the drop makes; the drag then leaves, and the load below is
        // the drop's.
        QByteArray uriList;
        for (const std::string& f : files)
            uriList += QUrl::fromLocalFile(QString::fromStdString(f)).toEncoded() + "\r\n";
        OfferedUrlList offered(uriList);
        QWidget* target = pView->m_pWidget;
        // A drag of one file first: what the first drag of a run sets up is
        // not the list's.
        {
            OfferedUrlList one("file:///tmp/a.ttf\r\n");
            QDragEnterEvent warm(QPoint(10, 10), Qt::CopyAction, &one, Qt::LeftButton,
                                 Qt::NoModifier);
            QApplication::sendEvent(target, &warm);
            QDragLeaveEvent gone;
            QApplication::sendEvent(target, &gone);
        }
        const Clock::time_point entering = Clock::now();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &offered, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        const double enterMs = Since(entering) * 1000;
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        const Clock::time_point converting = Clock::now();
        const std::size_t converted = AfxLocalFilePaths(&offered).size();
        const double convertMs = Since(converting) * 1000;
        std::snprintf(line, sizeof line, "drag_enter_ms=%.1f drag_taken=%d drop_convert_ms=%.1f ",
                      enterMs, enter.isAccepted() && converted == files.size() ? 1 : 0, convertMs);
        figures += line;
        AfxDropFiles dropped;
        for (const std::string& f : files)
            dropped.m_aPaths.push_back(f);
        startGaps();
        const double cpuBeforeDrop = CpuSeconds();
        const Clock::time_point t = Clock::now();
        pView->OnDropFiles(&dropped);
        const double loaded = Since(t);
        const Clock::time_point closed = watch.m_bDialogClosed ? watch.m_dialogClosed : t;
        Clock::time_point answered = closed;
        bool bAnswered = false;
        PostCall(&application, [&] {
            answered = Clock::now();
            bAnswered = true;
        });
        paintLayout();
        while (!bAnswered)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        const double painted = std::chrono::duration<double>(watch.m_layoutEnd - t).count();
        const double answerMs =
            std::chrono::duration<double>(std::max(answered, watch.m_layoutEnd) - closed).count() *
            1000;
        completeLayout();
        const double complete = Since(closed);
        const double dropCpu = CpuSeconds() - cpuBeforeDrop;
        std::snprintf(line, sizeof line,
                      "drop_cpu_s=%.3f drop_load_s=%.3f drop_to_paint_s=%.3f layout_paint_ms=%.1f "
                      "longest_gap_ms=%.1f answer_after_dialog_ms=%.1f drop_complete_s=%.3f",
                      dropCpu, loaded, painted, watch.m_layoutMs, endGaps(), answerMs, complete);
        figures += line;
    }
    QApplication::processEvents();

    // Paints after Page Down: the scroll moves, then one repaint. Down and
    // up again, so that every set shows the same first blocks; then down
    // through the set, where each page shows blocks not drawn before.
    auto pagePaint = [&](UINT key) {
        pView->OnKeyDown(key, 1, 0);
        QApplication::processEvents();
        const Clock::time_point t = Clock::now();
        client->repaint();
        return Since(t) * 1000;
    };
    std::vector<double> pageDown;
    std::vector<double> newPages(9);
    for (int k = 0; k < 9; ++k) {
        pageDown.push_back(pagePaint(VK_NEXT));
        pagePaint(VK_PRIOR);
    }
    for (double& ms : newPages)
        ms = pagePaint(VK_NEXT);
    const double peakLoaded = PeakResidentMb();

    // The layout pass alone: every measure made, nothing changed.
    std::vector<double> layoutOnly;
    for (int k = 0; k < 3; ++k) {
        platform::MeasureAhead::WaitUntilIdle();
        pDoc->UpdateAllViews(nullptr);
        platform::MeasureAhead::WaitUntilIdle();
        const Clock::time_point t = Clock::now();
        client->repaint();
        layoutOnly.push_back(Since(t) * 1000);
        completeLayout();
    }

    // A new sample size typed into the style bar and committed as its field
    // loses the focus (the setting, then every view updated), then the paint
    // that lays everything out again. Each size is new to the set.
    // Answered: the loop has painted the new layout and runs an event
    // posted as the change was committed. Complete: every width taken.
    auto* pFrame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
    std::vector<double> relayout;
    std::vector<double> relayoutAnswer;
    std::vector<double> relayoutGap;
    std::vector<double> relayoutCommit; // the setting and every view's update
    std::vector<double> relayoutPaint;  // the layout paint that follows
    std::vector<double> relayoutCpu;    // every thread's processor time until complete
    for (const char* points : {"20", "24", "12"}) {
        startGaps();
        const double cpuBefore = CpuSeconds();
        const Clock::time_point t = Clock::now();
        pFrame->m_wndStyleBar.SetDlgItemText(IDC_SIZE, points);
        pFrame->OnKillfocusSize();
        relayoutCommit.push_back(Since(t) * 1000);
        Clock::time_point answered = t;
        bool bAnswered = false;
        PostCall(&application, [&] {
            answered = Clock::now();
            bAnswered = true;
        });
        paintLayout();
        while (!bAnswered)
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        relayoutAnswer.push_back(
            std::chrono::duration<double>(std::max(answered, watch.m_layoutEnd) - t).count() *
            1000);
        relayoutPaint.push_back(watch.m_layoutMs);
        completeLayout();
        relayout.push_back(Since(t));
        relayoutCpu.push_back(CpuSeconds() - cpuBefore);
        relayoutGap.push_back(endGaps());
    }

    std::printf(
        "workers=%u files=%d %s page_down_ms=%.2f new_page_ms=%.2f measured_layout_ms=%.1f "
        "relayout_s=%.3f relayout_answer_ms=%.1f relayout_commit_ms=%.1f relayout_paint_ms=%.1f "
        "relayout_gap_ms=%.1f relayout_cpu_s=%.3f peak_mb=%.1f "
        "peak_after_relayout_mb=%.1f\n",
        platform::MeasureAhead::WorkerCount(), pView->m_nItems, figures.c_str(), Median(pageDown),
        Median(newPages), Median(layoutOnly), Median(relayout), Median(relayoutAnswer),
        Median(relayoutCommit), Median(relayoutPaint), Median(relayoutGap), Median(relayoutCpu),
        peakLoaded, PeakResidentMb());
    std::fflush(stdout);
    // The run's end is not measured: no profile is written, no set committed.
    EndRun(0);
}
