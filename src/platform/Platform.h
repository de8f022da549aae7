#pragma once
#include "FileChooser.h"
#include "Notifier.h"
#include "PushExtension.h"
#include "Scheduler.h"
#include "ScreenInfo.h"
#include "Tracker.h"
#include "UrlOpener.h"

#include <QNetworkAccessManager>
#include <functional>
#include <memory>

// The composition root (main.cpp) or a test installs the seams here; code reaches them through it.
// Nothing is owned: whoever installs a seam keeps it alive while it is installed.
namespace Platform {
Scheduler& scheduler();
void setScheduler(Scheduler* s);

UrlOpener& urlOpener();
void setUrlOpener(UrlOpener* u);

ScreenInfo& screen();
void setScreen(ScreenInfo* s);

PushExtension& push();
void setPush(PushExtension* p);

// Files the user chooses for export, backup and restore.
FileChooser& files();
void setFiles(FileChooser* f);
// Reminders' notifications.
Notifier& notifier();
void setNotifier(Notifier* n);

QNetworkAccessManager& network();
void setNetwork(QNetworkAccessManager* n);

// Start-up creates the analytics tracker for the tracking id through this factory.
using TrackerFactory = std::function<std::unique_ptr<Tracker>(const QString& trackingId)>;
void setTrackerFactory(TrackerFactory f);
std::unique_ptr<Tracker> makeTracker(const QString& trackingId);

// The app's data folder (the stores and the event log live there); empty until set.
QString dataDir();
void setDataDir(const QString& dir);

// Puts every seam back to its default (desktop) implementation.
void reset();
}  // namespace Platform
