#pragma once
#include <QtGlobal>

class GUIKit {
public:
    // Hands out the placeholder palette in turn, starting with its second colour.
    static quint32 randomColor();
};
