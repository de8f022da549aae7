/*
 * Plain value record of a norm: a type name, an energy figure, and an amount and a share for each
 * nutrient. The type is free text and nothing here checks it or ties the figures together.
 */
#pragma once
#include <QString>

// The daily norm settings.
struct FPCConfigVO {
    static inline const QString STANDART = QStringLiteral("STANDART");
    static inline const QString SLIMMING = QStringLiteral("SLIMMING");
    static inline const QString GROWFAT = QStringLiteral("GROWFAT");
    static inline const QString MANUAL = QStringLiteral("MANUAL");

    FPCConfigVO() = default;
    FPCConfigVO(QString type, int kkal, int fat, int fatProc, int protaine, int protaineProc, int carbs,
                int carbsProc)
        : type(std::move(type)), kkal(kkal), fat(fat), fatProc(fatProc), protaine(protaine),
          protaineProc(protaineProc), carbs(carbs), carbsProc(carbsProc) {}
    QString type = STANDART;
    int kkal = 0;
    int fat = 0;
    int fatProc = 0;
    int protaine = 0;
    int protaineProc = 0;
    int carbs = 0;
    int carbsProc = 0;
    // Compares field by field, so type must match in letter case too.
    bool operator==(const FPCConfigVO&) const = default;
};
