#pragma once
#include "FakeNewsServer.h"
#include "TestEnv.h"

#include <QNetworkAccessManager>

// A started app whose news API is a loopback fake, past the hints of the start.
struct NewsFixture {
    TestEnv env;
    QNetworkAccessManager network;
    FakeNewsServer server;
    NewsFixture() {
        Platform::setNetwork(&network);
        Settings::NEWS_API = server.newsApi();
        env.start();
        env.clock.advance(5000);
    }
};
