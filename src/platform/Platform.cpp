/*
 * Holds the process-wide table of replaceable services and supplies a default for a slot that is
 * empty. A getter fills its empty slot with a shared fallback object and returns a reference; a
 * setter just swaps the pointer, so a reference fetched earlier still leads to the previous
 * object. The data folder is kept apart from that table. The desktop's link opening and screen
 * measurements are here too.
 */
#include "Platform.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QUrlQuery>
#include <QWindow>

bool DesktopUrlOpener::open(const QUrl& url) { return QDesktopServices::openUrl(forDesktop(url, storeWebPage)); }

// Turns a "market" link into a web page address by appending the link's id to storeWebPage. Other
// schemes, a link without an id, or an empty storeWebPage give the link back unchanged.
QUrl DesktopUrlOpener::forDesktop(const QUrl& url, const QString& storeWebPage) {
    if (url.scheme() != QLatin1String("market") || storeWebPage.isEmpty()) return url;
    const QString id = QUrlQuery(url).queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    if (id.isEmpty()) return url;
    // The id was fully decoded above and is encoded again here, so "a&b" is appended as "a%26b"
    // and cannot split the address.
    return QUrl(storeWebPage + QString::fromLatin1(QUrl::toPercentEncoding(id)));
}

std::optional<int> QtScreenInfo::densityClass() const {
    const QScreen* s = QGuiApplication::primaryScreen();
    if (!s) return std::nullopt;
    // Android's density buckets come from the logical dpi; the desktop reports its own.
    const double dpi = s->logicalDotsPerInch() * s->devicePixelRatio();
    static const int buckets[] = {120, 160, 240, 320, 480, 640};
    // The nearest bucket wins: 96 dpi at ratio 1 gives 120, at ratio 2 (192) it gives 160. The
    // comparison is strict, so a tie keeps the lower bucket: 200 lies 40 from both 160 and 240 and
    // gives 160.
    int best = 160;
    double bestDiff = 1e9;
    for (int b : buckets)
        if (std::abs(dpi - b) < bestDiff) bestDiff = std::abs(dpi - b), best = b;
    return best;
}

// The window's size when one is set, else the screen's usable area, else a fixed size so that
// callers still get a non-empty one.
QSizeF QtScreenInfo::size() const {
    if (m_window) return QSizeF(m_window->size());
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? QSizeF(s->availableSize()) : QSizeF(360, 640);
}

namespace {
struct Seams {
    Scheduler* scheduler = nullptr;
    UrlOpener* url = nullptr;
    ScreenInfo* screen = nullptr;
    PushExtension* push = nullptr;
    FileChooser* files = nullptr;
    QNetworkAccessManager* network = nullptr;
    Notifier* notifier = nullptr;
    Platform::TrackerFactory trackerFactory;
};
Seams& seams() {
    static Seams s;
    return s;
}
// There is one fallback per pair of types, built on the first call even if the slot is already
// filled. It lives until the process exits, so after reset() the same object comes back with the
// state it had.
template <class T, class D> T& orDefault(T*& slot) {
    static D fallback;
    if (!slot) slot = &fallback;
    return *slot;
}
}  // namespace

Scheduler& Platform::scheduler() { return orDefault<Scheduler, QtScheduler>(seams().scheduler); }
void Platform::setScheduler(Scheduler* s) { seams().scheduler = s; }
UrlOpener& Platform::urlOpener() { return orDefault<UrlOpener, DesktopUrlOpener>(seams().url); }
void Platform::setUrlOpener(UrlOpener* u) { seams().url = u; }
ScreenInfo& Platform::screen() { return orDefault<ScreenInfo, QtScreenInfo>(seams().screen); }
void Platform::setScreen(ScreenInfo* s) { seams().screen = s; }
PushExtension& Platform::push() { return orDefault<PushExtension, DesktopPush>(seams().push); }
void Platform::setPush(PushExtension* p) { seams().push = p; }
#ifdef Q_OS_ANDROID
FileChooser& Platform::files() { return orDefault<FileChooser, NoFileChooser>(seams().files); }
#else
FileChooser& Platform::files() { return orDefault<FileChooser, PortalFileChooser>(seams().files); }
#endif
void Platform::setFiles(FileChooser* f) { seams().files = f; }
Notifier& Platform::notifier() {
    return orDefault<Notifier, DesktopNotifier>(seams().notifier);
}
void Platform::setNotifier(Notifier* n) {
    seams().notifier = n;
}

QNetworkAccessManager& Platform::network() {
    if (!seams().network) {
        // Created on first need and not deleted, so it is not torn down with the static objects
        // after main() has returned.
        static QNetworkAccessManager* fallback = new QNetworkAccessManager;
        seams().network = fallback;
    }
    return *seams().network;
}
void Platform::setNetwork(QNetworkAccessManager* n) { seams().network = n; }

void Platform::setTrackerFactory(TrackerFactory f) { seams().trackerFactory = std::move(f); }
std::unique_ptr<Tracker> Platform::makeTracker(const QString& id) {
    if (seams().trackerFactory) return seams().trackerFactory(id);
    return std::make_unique<DesktopTracker>(id, false);
}

namespace {
QString& dataFolder() {
    static QString dir;
    return dir;
}
} // namespace
QString Platform::dataDir() {
    // The standard location is looked up when no folder is set, then remembered. Setting an empty
    // folder makes the next call look it up again.
    if (dataFolder().isEmpty()) dataFolder() = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return dataFolder();
}
void Platform::setDataDir(const QString& dir) { dataFolder() = dir; }

// Empties the slots without deleting what was installed. The data folder stays as it is.
void Platform::reset() { seams() = Seams{}; }
