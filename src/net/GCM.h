#pragma once
#include <QObject>
#include <QString>

// Push registration client: starts the registration when created.
class GCM : public QObject {
    Q_OBJECT
public:
    explicit GCM(QObject* parent = nullptr);
    QString token() const { return m_token; }

private:
    QString m_token;
};
