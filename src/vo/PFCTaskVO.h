#pragma once
#include "PFCVO.h"
#include "ProductVO.h"

#include <QList>

// The food diary.
struct PFCTaskVO {
    PFCTaskVO() = default;
    PFCTaskVO(QList<PFCVO> pfc, QList<ProductVO> products, double kkal = -1, double protaine = -1,
              double fat = -1, double carbone = -1)
        : kkal(kkal), protaine(protaine), fat(fat), carbone(carbone), pfc(std::move(pfc)),
          products(std::move(products)) {}
    double kkal = -1;  // carried unchanged
    double protaine = -1;
    double fat = -1;
    double carbone = -1;
    QList<PFCVO> pfc;            // one per day key, in order of creation
    QList<ProductVO> products;  // every diary entry, in order of entry
};
