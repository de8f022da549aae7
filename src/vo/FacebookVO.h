/*
 * Plain record of a connection that starts disconnected with no token.
 */
#pragma once
#include <QString>

struct FacebookVO {
    bool isConnected = false;
    int userId = 0;
    QString token;
};
