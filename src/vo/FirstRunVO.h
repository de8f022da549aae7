/*
 * Plain flags that start true and can be compared as a whole.
 */
#pragma once

// The one-time hints.
struct FirstRunVO {
    FirstRunVO() = default;
    // All parameters are bool, so swapped arguments still compile; keep them in field order.
    FirstRunVO(bool firstRun, bool firstRunTasks, bool firstRunNews, bool firstRunProfile, bool firstRunDieta)
        : firstRun(firstRun), firstRunTasks(firstRunTasks), firstRunNews(firstRunNews),
          firstRunProfile(firstRunProfile), firstRunDieta(firstRunDieta) {}
    bool firstRun = true;
    bool firstRunTasks = true;
    bool firstRunNews = true;
    bool firstRunProfile = true;
    bool firstRunDieta = true;
    bool operator==(const FirstRunVO&) const = default;
};
