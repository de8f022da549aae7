// The news feed under load, offscreen: opens the feed against a loopback news server, presses
// load-more 100 times (305 cards, each with its own request and picture), then scrolls the list from
// top to bottom. Prints resident memory at each stage, the list's live delegates, and the cost of a
// scrolled frame. A figure, never a verdict: it always exits 0 once it has run.
#include "FakeNewsServer.h"
#include "TestEnv.h"

#include "platform/PictureNetwork.h"
#include "views/NewsView.h"
#include "views/ScreenTable.h"
#include "views/render/NewsItem.h"
#include "views/render/NewsItemList.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// Measures what a long news feed costs in memory and drawing time, in the app's own window. Two
// kinds of time are in play: env.clock, which main advances by hand for the view's delays, and
// real time, in which waitFor runs the event loop for network and drawing. Resident memory is read
// before the feed, with its first cards and after loading, so each difference belongs to one
// stage. The scroll comes last, once the replies are in or their waits have run out.
Q_IMPORT_QML_PLUGIN(Norvel_CorePlugin)
Q_IMPORT_QML_PLUGIN(NorvelAppPlugin)

namespace {
double rssMb() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    // The second field of statm counts resident pages: 25,600 pages of 4,096 bytes make 100 MB.
    return parts.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Linux gives ru_maxrss in kilobytes. It is the high mark since the process began, so it can
    // exceed the last rssMb.
    return double(u.ru_maxrss) / 1024.0;
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the time, so one already met returns true at once. With a
    // condition that is never true this is a plain pause in which events still run.
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

QQuickItem* findNamed(QQuickItem* at, const QString& name) {
    if (at->objectName() == name) return at;
    // Goes through the visual children, since an item shown inside another need not be its QObject
    // child.
    for (QQuickItem* c : at->childItems())
        if (QQuickItem* f = findNamed(c, name)) return f;
    return nullptr;
}

int liveDelegates(QQuickItem* list) {
    auto* content = list->property("contentItem").value<QQuickItem*>();
    int n = 0;
    // Hidden children and those without a card property are left out, so what counts is delegates
    // in use.
    for (QQuickItem* c : content ? content->childItems() : QList<QQuickItem*>())
        if (c->isVisible() && c->property("card").isValid()) ++n;
    return n;
}

// Takes the nearest rank: with 101 frames, p 0.95 gives index 95 and p 1 the last. The vector is a
// copy, so sorting leaves the caller's order alone.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
}
} // namespace

int main(int argc, char* argv[]) {
    // Has to come before QGuiApplication, which picks its platform plugin when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication::setApplicationName(QStringLiteral("NorvelPRO-bench"));
    QGuiApplication app(argc, argv);
    // Text that is not a number reads as 0 and is raised to one press.
    const int presses = argc > 1 ? std::max(1, atoi(argv[1])) : 100;

    TestEnv env;
    QNetworkAccessManager network;
    Platform::setNetwork(&network);
    FakeNewsServer server;
    QTemporaryDir cache;
    PictureNetworkFactory pictures(cache.path());
    QQmlApplicationEngine engine;
    // Must precede load, which may already need the network. The engine does not own the factory,
    // so pictures is declared first and destroyed after it.
    engine.setNetworkAccessManagerFactory(&pictures);
    engine.load(QUrl(QStringLiteral("qrc:/NorvelApp/Main.qml")));
    auto* window =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        std::fprintf(stderr, "bench_news_feed: the window did not load\n");
        return 1;
    }
    env.start();
    // Set before the feed is pushed, so that its requests go to the loopback server.
    Settings::NEWS_API = server.newsApi();
    env.clock.advance(5000);
    const double rssStart = rssMb();

    auto* feed = qobject_cast<NewsView*>(ScreenTable::push(Settings::NEWS_VIEW));
    env.clock.advance(NewsView::SHOW_DELAY_MS + NewsView::BUTTON_DELAY_MS);
    waitFor([&] { return server.answered() >= 5; }, 10000);
    waitFor([] { return false; }, 300);
    QQuickItem* list = findNamed(window->contentItem(), QStringLiteral("newsList"));
    const double rssFive = rssMb();

    QElapsedTimer pressing;
    pressing.start();
    for (int i = 0; i < presses; ++i) {
        feed->addNewsHandler();
        env.clock.advance(100);
        QCoreApplication::processEvents();
    }
    const int cards = feed->cards()->count();
    const bool allAnswered = waitFor([&] { return server.answered() >= cards; }, 60000);
    // A reply the server has sent may not yet be read by the app, so the last card is asked as
    // well.
    const bool allRead = waitFor([&] { return feed->cards()->at(cards - 1)->hasReply(); }, 10000);
    const double pressMs = double(pressing.elapsed());
    waitFor([] { return false; }, 300);
    const double rssLoaded = rssMb();
    const int picturesBeforeScroll = server.pictureRequests;

    // Scroll from top to bottom, one step per drawn frame.
    std::vector<double> frames;
    int maxLive = 0;
    QElapsedTimer scrolling;
    scrolling.start();
    if (list) {
        const double step = 60;
        // The furthest contentY: 10,000 px of content in a 600 px list end at 9,400, walked in 157
        // frames. Content shorter than the list gives a negative end and no frames.
        const double end = list->property("contentHeight").toDouble() - list->height();
        for (double y = 0; y <= end; y += step) {
            bool swapped = false;
            auto c = QObject::connect(window, &QQuickWindow::frameSwapped, [&] { swapped = true; });
            QElapsedTimer frame;
            frame.start();
            list->setProperty("contentY", y);
            // The first step may set contentY to the value it already has, which draws nothing;
            // asking for a frame makes frameSwapped come.
            window->update();
            // A frame not drawn in time is recorded at about 2,000 ms.
            waitFor([&] { return swapped; }, 2000);
            frames.push_back(double(frame.nsecsElapsed()) / 1e6);
            // The lambda refers to this round's swapped, so it must be disconnected before that
            // variable goes.
            QObject::disconnect(c);
            maxLive = std::max(maxLive, liveDelegates(list));
        }
    }
    const double scrollMs = double(scrolling.elapsed());
    // The 60.0 repeats step; the two change together.
    const double pixels = frames.size() * 60.0;

    std::printf(
        "bench_news_feed: %d presses of load-more, %d cards, every reply answered: %s, last card read: %s\n",
        presses, cards, allAnswered ? "yes" : "no", allRead ? "yes" : "no");
    std::printf(
        "  requests to the server: %d news; pictures %d before the scroll, %d after it; load-more to last "
        "reply: %.0f ms\n",
        int(server.offsets.size()), picturesBeforeScroll, server.pictureRequests, pressMs);
    std::printf("  resident memory: %.1f MB before the feed, %.1f MB with 5 cards, %.1f MB with %d cards; "
                "peak %.1f MB\n",
                rssStart, rssFive, rssLoaded, cards, peakMb());
    std::printf("  scrolled %.0f px in %zu frames (%.0f ms): frame p50 %.2f ms, p95 %.2f ms, max %.2f ms\n",
                pixels, frames.size(), scrollMs, percentile(frames, 0.5), percentile(frames, 0.95),
                percentile(frames, 1.0));
    std::printf("  live card delegates at most %d of %d cards (window %dx%d)\n", maxLive, cards,
                window->width(), window->height());
    // Growth of 30 MB over 300 further cards prints 102.4 KB.
    std::printf("  memory per card beyond the first five: %.1f KB\n",
                cards > 5 ? (rssLoaded - rssFive) * 1024.0 / double(cards - 5) : 0.0);
    return 0;
}
