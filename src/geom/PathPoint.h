#pragma once

// A point on a path and the heading there, in radians.
struct PathPoint {
    explicit PathPoint(double x = 0, double y = 0, double rotation = 0);
    double x;
    double y;
    double rotation;
};
