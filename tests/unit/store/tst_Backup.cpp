/*
 * Saves, damages and restores backups of the whole store and compares the data as read back from
 * disk. The usual course is to fill the stores, save or build a document, overwrite the stores
 * with changeEverything(), then restore. A good backup must bring the first state back and leave a
 * copy of the second; a refused or failed one must leave the second as it was. snapshot() gives
 * the stores as JSON, document() turns that into a file's bytes, and save() and check() do the
 * same work piece by piece on a file.
 */
#include "TestEnv.h"
#include "store/Backup.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>
#include <cmath>

namespace {
// A diary, a profile and own products worth losing.
void fill() {
    GameVO g = Shared::GameSO();
    g.myWeight = 81;
    g.myGender = QStringLiteral("male");
    g.waterTasks = {WaterTaskVO(250, 1500, 2100, QStringLiteral("04.03"))};
    Shared::GameSO(g);
    const ProductVO soup(QStringLiteral("Борщ; со сметаной"), 57, 2.4, 3.1, 5.2, 300,
                         QStringLiteral("04.03"));
    // JSON has no number for NaN or infinity, so these values survive only if they are stored in
    // some other form. The quotes in the name need escaping.
    const ProductVO odd(QStringLiteral("Без \"имени\""), NAN, 0.1, INFINITY, 0, 100, QStringLiteral("05.03"));
    Shared::PFCTaskSO(PFCTaskVO({PFCVO(171, 7.2, 9.3, 15.6, QStringLiteral("04.03"))}, {soup, odd}));
    Shared::FPCConfigSO(FPCConfigVO(FPCConfigVO::SLIMMING, 1900, 60, 30, 90, 20, 250, 50));
    Shared::FirstRunSO(FirstRunVO(false, false, true, false, true));
    Shared::RateSO(true);
    Shared::AllowVKSO(false);
    // Deliberately unsorted, so a restore that changed the order would show.
    Shared::FAVORITES({3, 1, 2});
    Shared::setData(Shared::RECIPE_PATH, QStringLiteral("http://127.0.0.1/recipes/Суп/суп.htm"));
    Shared::addProductSO(
        {ProductVO(QStringLiteral("Мой хлеб"), 250, 8, 2, 50, 100, QStringLiteral("01.03"))});
}
// Gives several records other values, so a restore has something to undo. The weight of 60 and the
// single product are also how later checks recognise a safety copy.
void changeEverything() {
    Shared::PFCTaskSO(
        PFCTaskVO({}, {ProductVO(QStringLiteral("Чай"), 0, 0, 0, 0, 200, QStringLiteral("06.03"))}));
    GameVO g = Shared::GameSO();
    g.myWeight = 60;
    Shared::GameSO(g);
    Shared::AllowVKSO(true);
    Shared::addProductSO({});
}
// A file that can't be opened gives the same empty result as an empty one.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The file closes as the function ends, so the bytes are there for whoever opens it next. A failed
// open marks the test as failed but returns only from this helper.
void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
// Days of history up to the test's today, long enough that each list goes in many pieces: eight
// entries a day (odd names and values among them, some without their year), the day's total and its
// water record.
void fillHistory(int days) {
    PFCTaskVO diary({}, {});
    GameVO game = Shared::GameSO();
    const QDate today(2026, 3, 5);
    // Oldest day first; d is the distance back from today, so the last round with d = 0 is today
    // itself.
    for (int d = days - 1; d >= 0; --d) {
        const QDate day = today.addDays(-d);
        // Day and month alone repeat once the history exceeds a year: of 400 days, those with d =
        // 0 and d = 365 are both "05.03". The year kept beside the key tells them apart.
        const QString key = day.toString(QStringLiteral("dd.MM"));
        PFCVO total(0, 0, 0, 0, key);
        total.year = day.year();
        for (int i = 0; i < 8; ++i) {
            // One third has no exact short decimal form, so it comes back equal only if enough
            // digits are written. The fourth entry of each day has NaN for its fat.
            ProductVO e(QStringLiteral("Каша \"%1\" №%2").arg(d).arg(i), 100.5 + i, 3.25,
                        i == 3 ? NAN : 1.0 / 3, 12, 150 + d % 50, key);
            // 0 stands for an entry without a year. It falls on different entries from day to day,
            // about one in seven.
            e.year = (d + i) % 7 == 0 ? 0 : day.year();
            // Only the energy is summed, and it is finite throughout, so the NaN doesn't spread:
            // each day gives 8 * 100.5 + 28 = 832.
            total.kkal += e.kkal;
            diary.products.append(e);
        }
        diary.pfc.append(total);
        // The amount drunk runs from 0 to 2000 in steps of 250, so empty and fully met days both
        // occur.
        WaterTaskVO w(250, 250 * (d % 9), 2000, key);
        w.year = day.year();
        game.waterTasks.append(w);
    }
    Shared::PFCTaskSO(diary);
    Shared::GameSO(game);
    Shared::FAVORITES({7, 8});
}
// Replaces one element of a list deep inside the stores. QJson containers hand out copies, so each
// level is taken out, changed and put back on the way up; leave out one insert and the change is
// lost. The stores come by value, so the caller's own stay whole. The index must already exist in
// the list.
QJsonObject withElement(QJsonObject stores, const char* key, const char* field, int at, const QJsonValue& e) {
    QJsonObject main = stores.value("norvel").toObject();
    QJsonObject record = main.value(QLatin1String(key)).toObject();
    QJsonArray list = record.value(QLatin1String(field)).toArray();
    list[at] = e;
    record.insert(QLatin1String(field), list);
    main.insert(QLatin1String(key), record);
    stores.insert(QStringLiteral("norvel"), main);
    return stores;
}

// The data as a new run reads it from disk.
QJsonObject onDisk(TestEnv& env) {
    // Reopening comes first: a snapshot of what is still in memory would hide a write that never
    // reached the disk.
    env.reopenStores();
    return Backup::snapshot();
}
} // namespace

class tst_Backup : public QObject {
    Q_OBJECT
private slots:
    void restoresTheSameData() {
        TestEnv env;
        fill();
        const QJsonObject original = onDisk(env);
        const QString file = env.dataDir() + QStringLiteral("/my.norvel-backup");
        // save() returns its error text, so an empty string means success.
        QCOMPARE(Backup::save(file), QString());
        changeEverything();
        // Makes sure there is a difference to undo; without one the comparison after the restore
        // would prove nothing.
        QVERIFY(onDisk(env) != original);

        const Backup::Result r = Backup::restore(file);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(onDisk(env), original);
        QCOMPARE(Shared::PFCTaskSO().products.size(), 2);
        // NaN is unequal even to itself, so an ordinary comparison could not confirm it.
        QVERIFY(std::isnan(Shared::PFCTaskSO().products[1].kkal));
        QVERIFY(std::isinf(Shared::PFCTaskSO().products[1].fat));
        QCOMPARE(Shared::addProductSO().value(0).name, QStringLiteral("Мой хлеб"));
        QCOMPARE(Shared::AllowVKSO(), false);
        // The data it replaced was kept, and is itself a backup that restores.
        QVERIFY(QFile::exists(r.safetyCopy));
        QJsonObject kept;
        QCOMPARE(Backup::read(bytesOf(r.safetyCopy), kept), QString());
        // 60 is the weight from changeEverything(). The copy thus holds what the restore replaced,
        // not the 81 that it brought back.
        QCOMPARE(kept.value("norvel").toObject().value("game").toObject().value("myWeight").toInt(), 60);
    }

    // The colour theme goes with the copy; a copy from before the choice leaves the current one.
    void carriesTheTheme() {
        TestEnv env;
        fill();
        // Saved before any theme was chosen, so this file has none to give.
        const QString older = env.dataDir() + QStringLiteral("/older.norvel-backup");
        QCOMPARE(Backup::save(older), QString());
        Shared::ThemeSO(QStringLiteral("dark"));
        const QString file = env.dataDir() + QStringLiteral("/dark.norvel-backup");
        QCOMPARE(Backup::save(file), QString());
        Shared::ThemeSO(QStringLiteral("light"));

        QVERIFY(Backup::restore(file).ok);
        QCOMPARE(Shared::ThemeSO(), QStringLiteral("dark"));
        Shared::ThemeSO(QStringLiteral("light"));
        QVERIFY(Backup::restore(older).ok);
        QCOMPARE(Shared::ThemeSO(), QStringLiteral("light"));
    }

    void refusesWithoutTouchingTheData_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("not json") << QByteArray("Дата;Продукт\r\n01.03;Хлеб\r\n")
                                  << QStringLiteral("не является резервной копией");
        QTest::newRow("another json")
            << QByteArray("{\"format\":\"norvel-diary\",\"version\":1,\"entries\":[]}")
            << QStringLiteral("не является резервной копией");
        QTest::newRow("empty") << QByteArray() << QStringLiteral("не является резервной копией");
        QTest::newRow("truncated") << QByteArray("TRUNCATE") << QStringLiteral("повреждена");
        QTest::newRow("one byte changed") << QByteArray("FLIP") << QStringLiteral("повреждена");
        QTest::newRow("a key missing") << QByteArray("DROPKEY") << QStringLiteral("повреждена");
        QTest::newRow("newer version") << QByteArray("NEWER") << QStringLiteral("более новой версией");
    }
    // The words in capitals are markers, not file contents: the body swaps each for bytes made
    // from a good document. Rows without a marker are written to the file as they stand.
    void refusesWithoutTouchingTheData() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        TestEnv env;
        fill();
        const QByteArray good = Backup::document(Backup::snapshot());
        if (bytes == "TRUNCATE") bytes = good.left(good.size() * 2 / 3);
        if (bytes == "FLIP") {
            bytes = good;
            const qsizetype at = bytes.indexOf("81"); // the weight
            QVERIFY(at > 0);
            // 81 turns into 91. The text is still well-formed JSON, so parsing alone would not
            // notice.
            bytes[at] = '9';
        }
        if (bytes == "DROPKEY" || bytes == "NEWER") {
            // Well-formed, with a checksum that matches: only the content is wrong.
            QJsonObject stores = Backup::snapshot();
            QJsonObject main = stores.value("norvel").toObject();
            if (bytes == "DROPKEY") main.remove(QStringLiteral("pfctask"));
            stores.insert(QStringLiteral("norvel"), main);
            bytes = Backup::document(stores);
            // The marker was overwritten one line above, so the expected message now tells the two
            // rows apart. The version is edited in the finished text, and the stores in it stay
            // complete.
            if (message.contains(QStringLiteral("новой"))) bytes.replace("\"version\":1", "\"version\":2");
        }
        // The file was built from the earlier data, so had any part of it been applied, the stores
        // would now differ from the state noted here.
        changeEverything();
        const QJsonObject before = onDisk(env);
        const QString file = env.dataDir() + QStringLiteral("/in.norvel-backup");
        writeFile(file, bytes);

        const Backup::Result r = Backup::restore(file);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(message), qPrintable(r.message));
        QCOMPARE(onDisk(env), before);
        QVERIFY(!QDir(env.dataDir() + QStringLiteral("/backups")).exists()); // refused before any step
    }

    // A write that fails half-way: the keys already written go back to what they were.
    void failedWriteLeavesTheOldData_data() {
        QTest::addColumn<int>("failAt");
        // Steps count from 0 over eleven writes, so 10 is the last of them.
        QTest::newRow("first write") << 0;
        QTest::newRow("after the diary") << 2;
        QTest::newRow("the product store") << 10; // the last write, after the whole main store
    }
    void failedWriteLeavesTheOldData() {
        QFETCH(int, failAt);
        TestEnv env;
        fill();
        // Beside the data folder and not in it, because that folder is renamed during the restore
        // and would take the file along. It therefore has to be removed by hand at the end.
        const QString file = env.dataDir() + QStringLiteral("/../restore-me.norvel-backup");
        QCOMPARE(Backup::save(file), QString());
        changeEverything();
        const QJsonObject before = onDisk(env);

        // From that write on, the data folder is gone (a regular file takes its place), so every write
        // fails; it is back before the stores are read again. Root ignores permissions, so this is how a
        // write is made to fail here.
        const QString dir = env.dataDir(), away = dir + QStringLiteral(".away");
        bool broken = false;
        int writes = 0;
        // Restore calls this as it goes along. Steps from 0 up are writes and are counted, those
        // of the way back included; -1 is the point where the folder can return. The flag keeps a
        // -1 that comes without prior damage from moving anything.
        auto sabotage = [&](int step) {
            if (step >= 0) ++writes;
            if (step == failAt) {
                QVERIFY(QDir().rename(dir, away));
                writeFile(dir, "not a folder");
                broken = true;
            } else if (broken && step == -1) {
                QVERIFY(QFile::remove(dir));
                QVERIFY(QDir().rename(away, dir));
                broken = false;
            }
        };
        const Backup::Result r = Backup::restore(file, sabotage);
        // Puts the folder back if the hook has not done so, since the checks below and the
        // environment itself need it.
        if (broken) {
            QFile::remove(dir);
            QDir().rename(away, dir);
        }
        QCOMPARE(writes, 22); // eleven keys restored, then the eleven as they were
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("Прежние данные на месте")), qPrintable(r.message));
        QCOMPARE(onDisk(env), before);
        QFile::remove(file);
    }

    void noSafetyCopyNoRestore() {
        TestEnv env;
        fill();
        const QString file = env.dataDir() + QStringLiteral("/b.norvel-backup");
        QCOMPARE(Backup::save(file), QString());
        changeEverything();
        const QJsonObject before = onDisk(env);
        // A file of that name keeps the folder from being created, so no safety copy can be
        // written. The restore has to stop there, before it replaces anything.
        writeFile(env.dataDir() + QStringLiteral("/backups"), "a file where the folder goes");
        const Backup::Result r = Backup::restore(file);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("Данные не изменены")), qPrintable(r.message));
        QCOMPARE(onDisk(env), before);
    }

    void aSecondRestoreKeepsTheFirstSafetyCopy() {
        TestEnv env; // the clock stands still: both restores happen in the same second
        fill();
        const QString file = env.dataDir() + QStringLiteral("/c.norvel-backup");
        QCOMPARE(Backup::save(file), QString());
        const Backup::Result first = Backup::restore(file);
        changeEverything();
        const Backup::Result second = Backup::restore(file);
        QVERIFY(first.ok && second.ok);
        // With the clock standing still, a name made from the time alone would be the same twice,
        // and the second copy would overwrite the first.
        QVERIFY(first.safetyCopy != second.safetyCopy);
        QVERIFY(QFile::exists(first.safetyCopy) && QFile::exists(second.safetyCopy));
    }

    // The weight log is restored with the rest; a backup made before there was one restores none.
    void carriesTheWeightLog() {
        TestEnv env;
        fill();
        const QList<WeightVO> log{WeightVO(82, QStringLiteral("01.03"), 2026),
                                  WeightVO(81, QStringLiteral("04.03"), 2026)};
        Shared::WeightLogSO(log);
        const QString file = env.dataDir() + QStringLiteral("/w.norvel-backup");
        QCOMPARE(Backup::save(file), QString());
        // Another log in between, so the comparison can't pass on data that was simply never
        // touched.
        Shared::WeightLogSO({WeightVO(60, QStringLiteral("05.03"), 2026)});
        QVERIFY(Backup::restore(file).ok);
        env.reopenStores();
        QCOMPARE(Shared::WeightLogSO(), log);

        // Builds the older kind of backup by removing the key and making a new document, so
        // nothing but the missing log sets it apart. It is accepted, whereas a backup without
        // "pfctask" is refused as damaged. Nor is the current log kept, as the theme would be: it
        // is cleared, because it belongs to the data being replaced.
        QJsonObject stores = Backup::snapshot();
        QJsonObject main = stores.value("norvel").toObject();
        main.remove(QStringLiteral("weightlog"));
        stores.insert(QStringLiteral("norvel"), main);
        writeFile(file, Backup::document(stores));
        const Backup::Result r = Backup::restore(file);
        QVERIFY2(r.ok, qPrintable(r.message));
        env.reopenStores();
        QVERIFY(Shared::WeightLogSO().isEmpty());
        QCOMPARE(Shared::GameSO().myWeight, 81); // fill()'s weight
        QFile::remove(file);
    }

    // The file is written as the history is read, with the same bytes as the whole document made at
    // once; restored, it gives back every entry, day total and water record.
    void longHistoryRoundTrip() {
        TestEnv env;
        // 400 days with eight entries each make the 3200 products checked below, next to 400 day
        // totals and 400 water records.
        fillHistory(400);
        const QJsonObject original = onDisk(env);
        const QString file = env.dataDir() + QStringLiteral("/long.norvel-backup");
        QCOMPARE(Backup::save(file), QString());
        // Ties the piecewise writer to document(): a difference of one byte in escaping, number
        // format or key order fails here.
        QCOMPARE(bytesOf(file), Backup::document(Backup::snapshot()));
        changeEverything();
        QVERIFY(onDisk(env) != original);

        const Backup::Result r = Backup::restore(file);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(onDisk(env), original);
        QCOMPARE(Shared::PFCTaskSO().products.size(), 3200);
        QCOMPARE(Shared::PFCTaskSO().pfc.size(), 400);
        QCOMPARE(Shared::GameSO().waterTasks.size(), 400);
        // The safety copy was written the same way: it holds the data the restore replaced.
        QJsonObject kept;
        // The one product that changeEverything() leaves is what the safety copy should hold,
        // against 3200 in the restored data.
        QCOMPARE(Backup::read(bytesOf(r.safetyCopy), kept), QString());
        QCOMPARE(
            kept.value("norvel").toObject().value("pfctask").toObject().value("products").toArray().size(),
            1);
    }

    // The same data laid out otherwise (white space, members in another order, a byte-order mark) is
    // the same backup.
    void restoresAnotherLayout_data() {
        QTest::addColumn<QString>("layout");
        QTest::newRow("indented") << "indented";
        QTest::newRow("stores in another order") << "reordered";
        QTest::newRow("byte-order mark") << "bom";
    }
    void restoresAnotherLayout() {
        QFETCH(QString, layout);
        TestEnv env;
        fillHistory(40);
        const QJsonObject original = onDisk(env);
        const QByteArray doc = Backup::document(original);
        QByteArray bytes;
        // The added white space changes the file but not its data. A checksum taken over the
        // file's raw bytes would refuse it.
        if (layout == "indented") bytes = QJsonDocument::fromJson(doc).toJson(QJsonDocument::Indented);
        if (layout == "bom") bytes = "\xef\xbb\xbf" + doc;
        if (layout == "reordered") {
            auto text = [&](const char* store) {
                return QJsonDocument(original.value(QLatin1String(store)).toObject())
                    .toJson(QJsonDocument::Compact);
            };
            // Put together as text because QJsonObject sorts its keys and would always write
            // "norvel" before "product". Everything ahead of "stores" is kept as it is, and the
            // last two braces close the stores and the document.
            bytes = doc.left(doc.indexOf("\"stores\":")) + "\"stores\":{\"product\":" + text("product") +
                    ",\"norvel\":" + text("norvel") + "}}";
        }
        // Confirms that the layout really differs and still parses; otherwise the restore would
        // only repeat the plain case or fail for another reason.
        QVERIFY(bytes != doc && QJsonDocument::fromJson(bytes).isObject());
        changeEverything();
        const QString file = env.dataDir() + QStringLiteral("/other.norvel-backup");
        writeFile(file, bytes);

        const Backup::Result r = Backup::restore(file);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(onDisk(env), original);
    }

    // Damage inside the long lists is found as anywhere else, and nothing is changed.
    void refusesDamageInTheLists_data() {
        QTest::addColumn<QString>("damage");
        // The first three rows go through document() with the damage already in, so the checksum
        // fits and only a look at each element can find it. The last two spoil finished bytes.
        QTest::newRow("an entry without its name") << "noname";
        QTest::newRow("a water record that is a number") << "water";
        QTest::newRow("a day total that is text") << "total";
        QTest::newRow("an entry changed after the checksum") << "changed";
        QTest::newRow("cut off inside the entries") << "cut";
    }
    void refusesDamageInTheLists() {
        QFETCH(QString, damage);
        TestEnv env;
        fillHistory(40);
        QJsonObject stores = onDisk(env);
        // 40 days give 320 entries, so number 200 lies well inside the list, with whole entries on
        // both sides.
        const QJsonObject entry = stores.value("norvel")
                                      .toObject()
                                      .value("pfctask")
                                      .toObject()
                                      .value("products")
                                      .toArray()
                                      .at(200)
                                      .toObject();
        QByteArray bytes;
        if (damage == "noname") {
            QJsonObject e = entry;
            e.remove(QStringLiteral("name"));
            bytes = Backup::document(withElement(stores, "pfctask", "products", 200, e));
        }
        if (damage == "water") bytes = Backup::document(withElement(stores, "game", "waterTasks", 30, 5));
        if (damage == "total")
            bytes = Backup::document(withElement(stores, "pfctask", "pfc", 20, QStringLiteral("x")));
        if (damage == "changed" || damage == "cut") {
            bytes = Backup::document(stores);
            // An entry's compact text is the same alone as inside the document, so it can be
            // searched for. Its name holds the day and the number, which makes the match unique.
            const QByteArray text = QJsonDocument(entry).toJson(QJsonDocument::Compact);
            const qsizetype at = bytes.indexOf(text);
            // Checks the start of the entry too, because the change below counts on it: in
            // {"carbone":12, the digit 2 stands at offset 12.
            QVERIFY(at > 0 && text.startsWith("{\"carbone\":12,"));
            if (damage == "cut")
                bytes.truncate(at + text.size() / 2);
            else
                bytes[at + 12] = '3'; // 12 g of carbohydrates become 13
        }
        changeEverything();
        const QJsonObject before = onDisk(env);
        const QString file = env.dataDir() + QStringLiteral("/bad.norvel-backup");
        writeFile(file, bytes);

        const Backup::Result r = Backup::restore(file);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("повреждена")), qPrintable(r.message));
        QCOMPARE(onDisk(env), before);
        // Refusal comes before the safety copy: the damage is found by reading the file, and no
        // folder is made for it.
        QVERIFY(!QDir(env.dataDir() + QStringLiteral("/backups")).exists());
    }

    // A file read as a restore reads it, piece by piece, is judged as the whole document is: the same
    // message for every damaged copy of a backup (bytes changed, dropped, or cut off anywhere).
    void streamedCheckJudgesAsTheWholeReading() {
        TestEnv env;
        fill();
        // Adds the optional weight log, so damage within it is judged as well.
        Shared::WeightLogSO({WeightVO(82, QStringLiteral("01.03"), 2026)});
        const QByteArray good = Backup::document(Backup::snapshot());
        const QString file = env.dataDir() + QStringLiteral("/judged.norvel-backup");
        // Mostly characters with a meaning in JSON, which break its structure or its strings,
        // together with a control byte and one that is not valid in UTF-8.
        const QByteArray swaps("\"}]{[,:0x \\\xff\x01e-");
        int refused = 0;
        for (qsizetype at = 0; at < good.size(); ++at) {
            QList<QByteArray> damaged;
            for (int k = 0; k < 2; ++k) {
                QByteArray b = good;
                // The index moves on by two for each position, so neighbouring bytes get different
                // replacements: position 0 takes the first and second, position 1 the third and
                // fourth.
                b[at] = swaps[(at * 2 + k) % swaps.size()];
                damaged << b;
            }
            // With these two, each position yields four damaged copies: two with a changed byte,
            // one cut off before it and one without it.
            damaged << good.left(at) << QByteArray(good).remove(at, 1);
            for (const QByteArray& bytes : damaged) {
                QJsonObject ignored;
                const QString whole = Backup::read(bytes, ignored);
                writeFile(file, bytes);
                const QString streamed = Backup::check(file);
                // The messages themselves are compared, so the two readers must agree on the
                // reason and not merely on refusing.
                if (streamed != whole)
                    QFAIL(qPrintable(QStringLiteral("at %1: %2 / %3 for %4")
                                         .arg(at)
                                         .arg(streamed, whole, QString::fromUtf8(bytes.mid(at - 20, 40)))));
                refused += !whole.isEmpty();
            }
        }
        // Four copies for each byte were tried, so more than three quarters must have been
        // refused. Not all can be, since a replacement may equal the byte it replaces. Without
        // this check, two readers that accept everything would pass.
        QVERIFY(refused > good.size() * 3); // the damage was mostly found
        writeFile(file, good);
        QCOMPARE(Backup::check(file), QString());
    }

    void documentStartsWithItsFormat() {
        TestEnv env;
        const QByteArray doc = Backup::document(Backup::snapshot());
        // The head is a fixed text, and the newer-version case above depends on it when it edits
        // "version":1 in place.
        QVERIFY(doc.startsWith("{\"format\":\"norvel-backup\",\"version\":1,"));
        QVERIFY(QJsonDocument::fromJson(doc).isObject());
    }
};

QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_Backup.moc"
