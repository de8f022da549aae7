/*
 * Stores the position and heading exactly as given, without normalising the angle.
 */
#include "PathPoint.h"

PathPoint::PathPoint(double x, double y, double rotation) : x(x), y(y), rotation(rotation) {}
