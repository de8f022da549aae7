#pragma once
#include <QString>
#include <functional>

// What the store must tell the user (unreadable or unsaved data) goes through the handlers the
// application installs; the store itself knows nothing of toasts. Alerts given before a handler is
// installed wait for it.
namespace StoreAlerts {
using Show = std::function<void(const QString& text)>;
using Drop = std::function<void()>;
void install(Show show, Drop dropPending);
void alert(const QString& text);
// The waiting alerts were about stores that are closed now.
void dropPending();
} // namespace StoreAlerts
