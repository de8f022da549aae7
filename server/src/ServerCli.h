#pragma once
#include <QStringList>

// The operator's subcommands of norvel-server (`norvel-server SUBCOMMAND ...`).
namespace ServerCli {
// Whether `first` (the first argument) names a subcommand rather than a server option.
bool isSubcommand(const QString& first);
// Runs the subcommand in args[0]; the process's exit status.
int run(const QStringList& args);
} // namespace ServerCli
