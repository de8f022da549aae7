#include "ServerCli.h"

// No subcommands yet: every command line is a server's.
bool ServerCli::isSubcommand(const QString&) {
    return false;
}

int ServerCli::run(const QStringList&) {
    return 2;
}
