/*
 * Declares a simple screen whose title, sub-screen flag and keep-alive flag are all fixed by its
 * constructor.
 */
#pragma once
#include "Screen.h"

#include <QtQml/qqmlregistration.h>

// A main screen that is not built yet: it shows its header title only.
class PlaceholderView : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen is made by the navigator.")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
public:
    // With the defaults it is a main screen that is discarded when covered and made again with the
    // same title.
    PlaceholderView(QString title, bool sub = false, bool keep = false)
        : m_title(std::move(title)), m_sub(sub), m_keep(keep) {}
    QString look() const override { return QStringLiteral("PlaceholderView"); }
    QString title() const { return m_title; }
    void created() override;
    bool isSubScreen() const override { return m_sub; }
    bool keepAlive() const override { return m_keep; }

private:
    QString m_title;
    bool m_sub;
    bool m_keep;
};
