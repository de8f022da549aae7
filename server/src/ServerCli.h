#pragma once
#include <QString>
#include <QStringList>

// The operator's subcommands: norvel-server import|products|devices ... (see --help of each).
namespace ServerCli {
bool isSubcommand(const QString& first);
// `args` without the program name; args[0] is the subcommand. Returns the exit status.
int run(const QStringList& args);
} // namespace ServerCli
