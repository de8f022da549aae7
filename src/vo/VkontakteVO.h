/*
 * Holds a connection flag, a numeric user id and a token, unconnected by default.
 */
#pragma once
#include <QString>

struct VkontakteVO {
    bool isConnected = false;
    double userId = 0;
    QString token;
};
