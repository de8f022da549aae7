#pragma once
#include <QList>
#include <QUrl>

// Browser, app store link, mail.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
};

// No desktop program handles the store's "market:" links: those open the store's web page instead.
class DesktopUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override;
    // The web page for a "market:" link's package id; other links as they are.
    static QUrl forDesktop(const QUrl& url, const QString& storeWebPage);
    QString storeWebPage; // the page's address up to the package id
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};
