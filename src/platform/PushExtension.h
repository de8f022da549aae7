#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// What the push client needs of the platform's push-notification extension.
class PushExtension {
public:
    virtual ~PushExtension() = default;
    virtual bool isSupported() const = 0;
    virtual void registerSender(const QString& senderId) = 0;
    // Also makes the extension report a message that started the application, if any.
    virtual void listenForStart() = 0;

    std::function<void(const QString& token)> onToken;
    std::function<void(const QString& payload)> onForegroundMessage;
    std::function<void(const QString& payload)> onBackgroundMessage;  // brought to the foreground
    std::function<void(const QString& payload)> onOpened;             // opened from a message
    std::function<void(const QString& payload)> onStarted;            // started by a message
};

class DesktopPush final : public PushExtension {
public:
    bool isSupported() const override { return false; }
    void registerSender(const QString&) override {}
    void listenForStart() override {}
};

// Grants a token on registration, synchronously, and records what was asked.
class FakePush final : public PushExtension {
public:
    bool isSupported() const override { return supported; }
    void registerSender(const QString& senderId) override {
        registrations << senderId;
        if (!token.isEmpty() && onToken) onToken(token);
    }
    void listenForStart() override { ++startListens; }
    bool supported = true;
    QString token = QStringLiteral("fake-token");
    QStringList registrations;
    int startListens = 0;
};
