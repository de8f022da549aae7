/*
 * Exercises Shared's typed accessors and the storage beneath them: what they return on a first
 * start, how they read odd documents, and what reaches the disk. Shared writes most keys to the
 * database norvel.db and the own products to product.json, while tests plant norvel.json as a
 * document to be read at start. A typical test writes through an accessor, calls
 * env.reopenStores() to drop what is held in memory, and reads again. The helper stored() looks at
 * the database over a connection of its own, which separates what is on disk from what Shared
 * merely remembers. Further tests compare the direct text readers and writer of diary records with
 * the general JSON ones.
 */
#include "TestEnv.h"
#include "TestFiles.h"
#include "store/LocalStore.h"
#include "store/StoreDb.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {
// Gives the raw bit pattern of a double. QCOMPARE on doubles tolerates small differences, and ==
// cannot tell -0.0 from 0.0 or match a NaN with itself; comparing bits settles all three. The
// memcpy avoids reading the double through a pointer of another type.
quint64 bits(double v) {
    quint64 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
// Tests put a document here before reopening the stores. What Shared itself writes for the main
// store is looked up in the database instead.
QString mainPath(const TestEnv& env) {
    return env.dataDir() + QStringLiteral("/norvel.json");
}
QString dbPath(const TestEnv& env) {
    return env.dataDir() + QStringLiteral("/norvel.db");
}
// What another reader of the database finds under a key: its kv text, with the rows of its lists put
// back in order; undefined when the key is not there.
QJsonValue stored(const TestEnv& env, const QString& key) {
    // Opened read-only and without the create flag, so a missing database gives undefined and the
    // check leaves no new file behind.
    sqlite3* db = nullptr;
    QJsonValue out(QJsonValue::Undefined);
    if (sqlite3_open_v2(QFile::encodeName(dbPath(env)).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and that handle has to be closed
        // too; closing a null one does nothing.
        sqlite3_close(db);
        return out;
    }
    // Runs a query with one text parameter and returns its first column. If the statement cannot
    // be prepared, for instance because the table is missing, no step yields a row and the list
    // stays empty.
    auto rows = [&](const char* sql, const QByteArray& arg) {
        QList<QByteArray> r;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_text(st, 1, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            r << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                            sqlite3_column_bytes(st, 0));
        sqlite3_finalize(st);
        return r;
    };
    // An empty result means that the key is absent, which the caller sees as undefined and can
    // tell apart from a stored JSON null.
    const QList<QByteArray> head = rows("SELECT value FROM kv WHERE key=?1", key.toUtf8());
    if (!head.isEmpty()) {
        out = LocalStore::parseText(head[0]);
        if (out.isObject()) {
            QJsonObject o = out.toObject();
            for (const auto& f : StoreDb::listFields()) {
                // The array in the kv text marks that the field is a list; its content is replaced
                // by that of the rows table. Values that are not objects, such as the array under
                // favorites2, are returned as parsed.
                if (key != QLatin1String(f.key) || !o.value(QLatin1String(f.field)).isArray()) continue;
                QJsonArray a;
                for (const QByteArray& t : rows("SELECT value FROM rows WHERE list=?1 ORDER BY pos",
                                                StoreDb::listName(key, QLatin1String(f.field)).toUtf8()))
                    a.append(LocalStore::parseText(t));
                // toObject() gave a copy, so the filled lists only count once that copy is
                // assigned back to out.
                o.insert(QLatin1String(f.field), a);
            }
            out = o;
        }
    }
    sqlite3_close(db);
    return out;
}

// Names of the files that recovery has renamed because they could not be read, whether they came
// from a document or from its backup.
QStringList setAside(const TestEnv& env) {
    return QDir(env.dataDir()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
}
} // namespace

class tst_Shared : public QObject {
    Q_OBJECT
private slots:
    void firstStartDefaults() {
        TestEnv env;
        // Nothing is stored yet, so these are the defaults that other tests rely on when they
        // expect a value to have fallen back.
        const GameVO g = Shared::GameSO();
        QCOMPARE(g.myWeight, 56);
        QCOMPARE(g.myHeight, 165);
        QCOMPARE(g.myAge, 25.0);
        QCOMPARE(g.myGender, QStringLiteral("female"));
        QCOMPARE(g.myActivity2, 1.1);
        QCOMPARE(g.myWaterCapacity, 250);
        QCOMPARE(g.totalValue, 0);
        QVERIFY(!g.facebook.isConnected && g.facebook.userId == 0 && g.facebook.token.isEmpty());
        QVERIFY(!g.vkontakte.isConnected && g.vkontakte.userId == 0 && g.vkontakte.token.isEmpty());
        QVERIFY(g.waterTasks.isEmpty());
        const PFCTaskVO t = Shared::PFCTaskSO();
        // -1 marks totals of a diary that was never stored. A stored diary that lacks the same
        // fields reads as NaN, as diaryConfigAndFlagRules shows.
        QCOMPARE(t.kkal, -1.0);
        QCOMPARE(t.protaine, -1.0);
        QCOMPARE(t.fat, -1.0);
        QCOMPARE(t.carbone, -1.0);
        QVERIFY(t.pfc.isEmpty() && t.products.isEmpty());
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::STANDART, 0, 0, 0, 0, 0, 0, 0));
        QCOMPARE(Shared::FirstRunSO(), FirstRunVO(true, true, true, true, true));
        QCOMPARE(Shared::RateSO(), false);
        QCOMPARE(Shared::AllowVKSO(), true);
        QVERIFY(Shared::FAVORITES().isEmpty());
        QVERIFY(Shared::addProductSO().isEmpty());
        // Capturing starts only here, so the list holds the line of this one read and none from
        // the accessors above.
        TraceCapture trace;
        QVERIFY(!Shared::getData(Shared::RECIPE_PATH).has_value());
        QCOMPARE(trace.lines, QStringList{QStringLiteral("getData null")});
        QVERIFY(!QFile::exists(mainPath(env))); // reading writes nothing
        QVERIFY(!QFile::exists(dbPath(env)));
    }

    // Every accessor's write, read back after the stores are opened again as a new run would.
    void roundTripsThroughTheDisk() {
        TestEnv env;
        // The VK id 123456789012 is deliberately larger than the 32-bit maximum of 2147483647,
        // while the Facebook id 42 fits.
        GameVO g(7, FacebookVO{true, 42, QStringLiteral("fb")},
                 VkontakteVO{true, 123456789012.0, QStringLiteral("vk")},
                 {WaterTaskVO(250, 500, 1800, QStringLiteral("04.03")),
                  WaterTaskVO(300, 300, 2100, QStringLiteral("05.03"))},
                 330);
        // The arguments are weight, height, age, gender and activity. Each differs from its
        // first-start default, so a value lost on the way to the disk could not pass unnoticed.
        g.addUserParam(81, 190, 40, QStringLiteral("male"), GameVO::ACTIVITY_3);
        Shared::GameSO(g);
        // The quotes and the newline in the name have to be escaped in JSON, so this also checks
        // the writer's escaping.
        PFCTaskVO t({PFCVO(120.5, 3, 4.25, 20, QStringLiteral("05.03"))},
                    {ProductVO(QStringLiteral("Сыр \"Российский\"\n"), 120.5, 3, 4.25, 20, 150,
                               QStringLiteral("05.03"))});
        Shared::PFCTaskSO(t);
        Shared::FPCConfigSO(FPCConfigVO(FPCConfigVO::MANUAL, 2000, 44, 20, 150, 30, 250, 50));
        Shared::FirstRunSO(FirstRunVO(false, true, false, true, false));
        Shared::RateSO(true);
        Shared::AllowVKSO(false);
        Shared::FAVORITES({5, 3, 9});
        Shared::addProductSO(
            {ProductVO(QStringLiteral("Мой хлеб 😀"), 250, 8, 1.5, 48, 30, QStringLiteral("01.03"))});
        Shared::setData(Shared::RECIPE_PATH, QStringLiteral("https://recipes.example/r/1"));
        // From here on the reads must come from the files, because the values held in memory are
        // dropped.
        env.reopenStores();

        const GameVO r = Shared::GameSO();
        QCOMPARE(r.totalValue, 7);
        QVERIFY(r.facebook.isConnected && r.facebook.userId == 42 &&
                r.facebook.token == QStringLiteral("fb"));
        // The VK user id is read cut to a 32-bit integer.
        QCOMPARE(r.vkontakte.userId, double(Shared::cutToInt(123456789012.0)));
        QCOMPARE(r.myWeight, 81);
        QCOMPARE(r.myHeight, 190);
        QCOMPARE(r.myAge, 40.0);
        QCOMPARE(r.myGender, QStringLiteral("male"));
        QCOMPARE(r.myActivity2, GameVO::ACTIVITY_3);
        QCOMPARE(r.myWaterCapacity, 330);
        QCOMPARE(r.waterTasks, g.waterTasks);
        const PFCTaskVO rt = Shared::PFCTaskSO();
        // The diary was built from its two lists alone, so its totals kept the -1 default, and
        // that is stored and read like any other number.
        QCOMPARE(rt.kkal, -1.0);
        QCOMPARE(rt.pfc.size(), 1);
        QCOMPARE(rt.pfc[0].fat, 4.25);
        QCOMPARE(rt.products.size(), 1);
        QVERIFY(rt.products[0].sameAs(t.products[0]));
        QCOMPARE(Shared::FPCConfigSO(), FPCConfigVO(FPCConfigVO::MANUAL, 2000, 44, 20, 150, 30, 250, 50));
        QCOMPARE(Shared::FirstRunSO(), FirstRunVO(false, true, false, true, false));
        QCOMPARE(Shared::RateSO(), true);
        QCOMPARE(Shared::AllowVKSO(), false);
        QCOMPARE(Shared::FAVORITES(), (QList<int>{5, 3, 9}));
        QCOMPARE(Shared::addProductSO().size(), 1);
        QCOMPARE(Shared::addProductSO()[0].name, QStringLiteral("Мой хлеб 😀"));
        QCOMPARE(Shared::getData(Shared::RECIPE_PATH)->toString(),
                 QStringLiteral("https://recipes.example/r/1"));
        // The product store holds only its key; the main store all the others.
        const QJsonObject product =
            QJsonDocument::fromJson(readFile(env.dataDir() + "/product.json")).object();
        // The exact key list also proves that none of the main store's keys leaked into the
        // product document.
        QCOMPARE(product.keys(), QStringList{QStringLiteral("addProduct")});
        QVERIFY(stored(env, QStringLiteral("addProduct")).isUndefined());
        QVERIFY(stored(env, QStringLiteral("favorites2")).isArray());
    }

    void readsHandOutValuesOfTheirOwn() {
        TestEnv env;
        Shared::FAVORITES({1, 2, 3});
        QList<int> f = Shared::FAVORITES();
        // The reversal must stay in this copy; a shared list would read back as 3, 2, 1.
        std::reverse(f.begin(), f.end());
        QCOMPARE(Shared::FAVORITES(), (QList<int>{1, 2, 3}));
        PFCTaskVO d = Shared::PFCTaskSO();
        d.products.append(ProductVO(QStringLiteral("x"), 1, 1, 1, 1, 1, QStringLiteral("05.03")));
        // A change to a diary that was read has no effect until the diary is passed back to
        // PFCTaskSO.
        QVERIFY(Shared::PFCTaskSO().products.isEmpty());
        Shared::PFCTaskSO(d);
        PFCTaskVO e = Shared::PFCTaskSO();
        e.products[0].kkal = 99; // changing the copy of a kept diary leaves the store alone
        QCOMPARE(Shared::PFCTaskSO().products[0].kkal, 1.0);
    }

    void writingTheDefaultDiaryStoresMinusOnes() {
        TestEnv env;
        // Reads the default and writes it straight back. The -1 values must be written out,
        // because a missing field would later read as NaN instead of -1.
        Shared::PFCTaskSO(Shared::PFCTaskSO());
        const QJsonObject diary = stored(env, QStringLiteral("pfctask")).toObject();
        for (const char* k : {"kkal", "protaine", "fat", "carbone"})
            QCOMPARE(diary.value(k).toDouble(), -1.0);
    }

    // Stored documents as an earlier version or another writer may have left them.
    void readingRules_data() {
        QTest::addColumn<QByteArray>("document");
        // The expected text lists weight, height, age, gender, activity, water capacity and total
        // value, in the order in which readingRules joins them.
        QTest::addColumn<QString>("expect");
        QTest::newRow("game without activity and gender")
            << QByteArray(R"({"game":{"myWeight":70,"myHeight":180,"myAge":30,"myWaterCapacity":200}})")
            << "70 180 30 female 1.1 200 0";
        // Only the unusable field falls back: the activity becomes 1.1 while the stored weight of
        // 61 is kept.
        QTest::newRow("NaN activity")
            << QByteArray(R"({"game":{"myActivity2":{"$real":"NaN"},"myWeight":61}})")
            << "61 165 25 female 1.1 250 0";
        QTest::newRow("text activity that is no number")
            << QByteArray(R"({"game":{"myActivity2":"fast"}})") << "56 165 25 female 1.1 250 0";
        QTest::newRow("nulls take the defaults")
            << QByteArray(
                   R"({"game":{"myWeight":null,"myHeight":null,"myAge":null,"myGender":null,"myActivity2":null,"myWaterCapacity":null}})")
            << "56 165 25 female 1.1 250 0";
        // Toward zero means -170.7 gives -170, where rounding down would give -171. The activity
        // is a real and keeps its 1.375.
        QTest::newRow("reals cut toward zero")
            << QByteArray(
                   R"({"game":{"myWeight":70.9,"myHeight":-170.7,"myAge":25.6,"totalValue":3.99,"myActivity2":1.375}})")
            << "70 -170 25 female 1.375 250 3";
        // Text is converted first and then cut like a number, so "33.8" gives 33.
        QTest::newRow("numbers stored as text")
            << QByteArray(R"({"game":{"myWeight":"72","myAge":"33.8"}})") << "72 165 33 female 1.1 250 0";
        // A game that is not an object is treated like an absent one, so every field takes its
        // default.
        QTest::newRow("game stored as no record")
            << QByteArray(R"({"game":17})") << "56 165 25 female 1.1 250 0";
    }
    void readingRules() {
        QFETCH(QByteArray, document);
        QFETCH(QString, expect);
        TestEnv env;
        writeFile(mainPath(env), document);
        // The document has to be in place before the stores are opened again, since it is read at
        // their start.
        env.reopenStores();
        const GameVO g = Shared::GameSO();
        // The age is a double but prints without decimals when it is whole, so 25.0 appears as 25.
        const QString got = QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                                .arg(g.myWeight)
                                .arg(g.myHeight)
                                .arg(g.myAge)
                                .arg(g.myGender)
                                .arg(g.myActivity2)
                                .arg(g.myWaterCapacity)
                                .arg(g.totalValue);
        QCOMPARE(got, expect);
    }

    void connectionsAndWaterRecords() {
        TestEnv env;
        writeFile(mainPath(env), R"({"game":{"facebook":{"isConnected":"true","userId":12.7,"token":"t"},
            "vkontakte":{"isConnected":"True","userId":-5.5},
            "waterTasks":[{"capacity":250.9,"drunk":"500","maxDrunk":1800,"date":"05.03"},{}]}})");
        env.reopenStores();
        const GameVO g = Shared::GameSO();
        // Connection flags accept the text "true" as well as a boolean, unlike rate and allowvk in
        // the next test.
        QVERIFY(g.facebook.isConnected);
        QCOMPARE(g.facebook.userId, 12);
        QCOMPARE(g.facebook.token, QStringLiteral("t"));
        QVERIFY(!g.vkontakte.isConnected); // only the exact word "true"
        // Ids are cut toward zero too: 12.7 becomes 12 and -5.5 becomes -5.
        QCOMPARE(g.vkontakte.userId, -5.0);
        QVERIFY(g.vkontakte.token.isEmpty());
        QCOMPARE(g.waterTasks.size(), 2);
        QCOMPARE(g.waterTasks[0], WaterTaskVO(250, 500, 1800, QStringLiteral("05.03")));
        // An empty record is kept as one with zeros and no date. Dropping it would change the
        // number and the positions of the entries.
        QCOMPARE(g.waterTasks[1], WaterTaskVO(0, 0, 0, QString()));
    }

    void diaryConfigAndFlagRules() {
        TestEnv env;
        writeFile(mainPath(env), R"({
            "pfctask":{"kkal":5,"products":[{"name":"a","kkal":10,"weight":100,"date":"05.03"}]},
            "fpcconfig":{"kkal":1999.9,"fatProc":null},
            "firstrun":{"firstRun":true,"firstRunTasks":"true","firstRunNews":false,"firstRunProfile":1},
            "rate":"true","allowvk":0,"favorites2":[3,1.7,"2"]})");
        env.reopenStores();
        const PFCTaskVO t = Shared::PFCTaskSO();
        QCOMPARE(t.kkal, 5.0);
        // Once a diary is stored, its missing reals become NaN. The -1 default belongs only to a
        // diary that is not there at all.
        QVERIFY(std::isnan(t.protaine) && std::isnan(t.fat) && std::isnan(t.carbone)); // absent reals
        QVERIFY(t.pfc.isEmpty());
        QCOMPARE(t.products.size(), 1);
        QCOMPARE(t.products[0].weight, 100.0);
        QVERIFY(std::isnan(t.products[0].fat));
        const FPCConfigVO c = Shared::FPCConfigSO();
        QVERIFY(c.type.isNull()); // no per-field default: no type at all, not "STANDART"
        QCOMPARE(c.kkal, 1999);
        // Whole-number fields have no NaN to fall back on, so both null and a missing field give
        // 0.
        QCOMPARE(c.fatProc, 0);
        QCOMPARE(c.carbs, 0);
        // A flag missing from a stored record reads false.
        QCOMPARE(Shared::FirstRunSO(), FirstRunVO(true, true, false, false, false));
        // Anything other than a JSON true or false gives the accessor's default: the text "true"
        // reads false for rate, and 0 reads true for allowvk.
        QCOMPARE(Shared::RateSO(), false);   // not a stored boolean
        QCOMPARE(Shared::AllowVKSO(), true); // not a stored boolean
        // List elements follow the same conversion as single fields: 1.7 is cut to 1 and the text
        // "2" becomes 2.
        QCOMPARE(Shared::FAVORITES(), (QList<int>{3, 1, 2}));
    }

    void nonFiniteRealsSurviveADiskRoundTrip() {
        TestEnv env;
        PFCTaskVO t = Shared::PFCTaskSO();
        // JSON has no notation for infinities or NaN, so such reals are stored as small tagged
        // objects like {"$real":"NaN"} and have to be turned back when read.
        t.kkal = INFINITY;
        t.products.append(
            ProductVO(QStringLiteral("x"), NAN, INFINITY, -INFINITY, 1.5, 0, QStringLiteral("05.03")));
        t.pfc.append(PFCVO(NAN, 1, 2, 3, QStringLiteral("05.03")));
        Shared::PFCTaskSO(t);
        GameVO g = Shared::GameSO();
        g.myActivity2 = INFINITY;
        Shared::GameSO(g);
        Shared::addProductSO({ProductVO(QStringLiteral("y"), -INFINITY, NAN, 0, 0, 0, QString())});
        env.reopenStores();
        const PFCTaskVO r = Shared::PFCTaskSO();
        QCOMPARE(r.kkal, double(INFINITY));
        // sameAs must treat two NaNs as equal here, which == on doubles would not. value(0) yields
        // a default entry if the list came back empty, so the check fails instead of reading past
        // the end.
        QVERIFY(r.products.value(0).sameAs(t.products[0]));
        QVERIFY(std::isnan(r.pfc.value(0).kkal));
        QCOMPARE(Shared::GameSO().myActivity2, double(INFINITY));
        QCOMPARE(Shared::addProductSO().value(0).kkal, -double(INFINITY));
        QVERIFY(std::isnan(Shared::addProductSO().value(0).protaine));
        // What the database holds stays plain JSON that any reader takes.
        QJsonParseError e;
        const QByteArray text = LocalStore::serialize(stored(env, QStringLiteral("pfctask")));
        // The brackets turn the value into an array document, a top level QJsonDocument accepts
        // whatever kind of value is inside.
        QJsonDocument::fromJson("[" + text + "]", &e);
        QCOMPARE(e.error, QJsonParseError::NoError);
        QCOMPARE(Shared::decodePFCTask(LocalStore::parseText(text)).products.value(0).name,
                 QStringLiteral("x"));
    }

    // Each write copies the unchanged entries from the text written before: whatever changed in
    // between, anywhere in the diary, must still reach the disk.
    void diaryEditsReachTheDisk_data() {
        // The number selects the case in the switch of diaryEditsReachTheDisk, so a new row needs
        // a matching case there.
        QTest::addColumn<int>("edit");
        QTest::newRow("append") << 0;
        QTest::newRow("remove from the middle") << 1;
        QTest::newRow("change a value") << 2;
        QTest::newRow("NaN to a number") << 3;
        QTest::newRow("rename") << 4;
        QTest::newRow("day total") << 5;
        QTest::newRow("loose write in between") << 6;
    }
    void diaryEditsReachTheDisk() {
        QFETCH(int, edit);
        TestEnv env;
        PFCTaskVO d({PFCVO(1, 2, 3, 4, QStringLiteral("04.03")), PFCVO(5, 6, 7, 8, QStringLiteral("05.03"))},
                    {});
        // Entry i is named "e" plus i and has i as its kkal. Only entry 2 has a NaN protaine,
        // which the NaN edit later replaces.
        for (int i = 0; i < 5; ++i)
            d.products.append(ProductVO(QStringLiteral("e%1").arg(i), i, i == 2 ? NAN : 0.5, 1, 1, 100,
                                        QStringLiteral("05.03")));
        // This first write supplies the earlier text that the second write can copy from. Reading
        // d back makes the edits start from the store's own version of the diary.
        Shared::PFCTaskSO(d);
        d = Shared::PFCTaskSO();
        switch (edit) {
        case 0:
            d.products.append(ProductVO(QStringLiteral("e5"), 5, 5, 5, 5, 5, QStringLiteral("05.03")));
            break;
        case 1:
            // Entries 3 and 4 move down one place, so text reused by position alone would end up
            // with the wrong entry.
            d.products.removeAt(2);
            break;
        case 2:
            d.products[3].kkal = 99.25;
            break;
        case 3:
            // NaN is unequal even to itself, so it is a special case for any comparison that
            // decides whether an entry has changed.
            d.products[2].protaine = 7;
            break;
        case 4:
            d.products[0].name = QStringLiteral("Каша");
            break;
        case 5:
            d.pfc[0].fat = 30.5;
            break;
        case 6: {
            // Writes the key without going through the diary accessor. After that the earlier
            // entry texts are no longer what is stored, so the final write has to bring back all
            // five entries.
            Shared::setData(QStringLiteral("pfctask"), QJsonObject{{"products", QJsonArray{}}});
            QVERIFY(Shared::PFCTaskSO().products.isEmpty()); // the kept diary does not outlive the write
            break;
        }
        }
        Shared::PFCTaskSO(d);
        // Taken before reopening, so this is the diary as Shared keeps it in memory; r below is
        // the one from the disk. Both must match the edited d.
        const PFCTaskVO kept = Shared::PFCTaskSO();
        env.reopenStores();
        // Asked for before the whole diary is read, so the totals do not come from a diary that
        // this run has already loaded.
        const QList<PFCVO> totals = Shared::PFCListSO(); // read apart from the entries
        const PFCTaskVO r = Shared::PFCTaskSO();
        QCOMPARE(totals.size(), r.pfc.size());
        for (qsizetype i = 0; i < totals.size(); ++i)
            QVERIFY(totals[i].fat == r.pfc[i].fat && totals[i].date == r.pfc[i].date);
        QCOMPARE(r.products.size(), d.products.size());
        QCOMPARE(kept.products.size(), d.products.size());
        for (qsizetype i = 0; i < d.products.size(); ++i) {
            QVERIFY2(r.products[i].sameAs(d.products[i]), qPrintable(QString::number(i)));
            QVERIFY(kept.products[i].sameAs(d.products[i]));
        }
        QCOMPARE(r.pfc.size(), 2);
        QCOMPARE(r.pfc[0].fat, d.pfc[0].fat);
        // Reassembled from its kv text and list rows, the stored diary must serialise to the same
        // bytes that encodeText gives for d.
        QCOMPARE(LocalStore::serialize(stored(env, QStringLiteral("pfctask"))), Shared::encodeText(d));
    }

    void diaryWriterMatchesTheGenericWriter() {
        // The values are chosen to be hard to print: 0.1 + 0.2 is 0.30000000000000004 and needs
        // all its digits, 1e300 needs an exponent, and the single surrogate 0xD800 has no UTF-8
        // form. The name also holds a quote, a backslash, a tab and a control character.
        PFCTaskVO t({PFCVO(1.25, NAN, -0.5, 1e300, QStringLiteral("01.01"))},
                    {ProductVO(QStringLiteral("\"\\\t\x01 é 😀 ") + QChar(0xD800), 32.05, 0.1 + 0.2, -INFINITY,
                               7, 123456789.123, QStringLiteral("31.12"))});
        // encodeText goes straight to text while encode builds a JSON tree first. Both must agree
        // byte for byte, so a field added to one has to be added to the other.
        QCOMPARE(Shared::encodeText(t), LocalStore::serialize(Shared::encode(t)));
        // A lone surrogate in a name survives as it was.
        QCOMPARE(Shared::decodePFCTask(Shared::encode(t)).products[0].name, t.products[0].name);
        QJsonObject img;
        QString err;
        // The diary text is set inside a larger object, which shows that it can be embedded as a
        // value without further treatment.
        QVERIFY(LocalStore::parse("{\"k\":" + Shared::encodeText(t) + "}", img, err));
        QVERIFY(Shared::decodePFCTask(img.value("k")).products[0].sameAs(t.products[0]));
    }

    // The day key keeps its "dd.MM" text; the year goes beside it, and only when known.
    void yearIsStoredBesideTheKeyOnlyWhenKnown() {
        TestEnv env;
        ProductVO known(QStringLiteral("Суп"), 200, 1, 2, 3, 250, QStringLiteral("05.03"));
        known.year = 2025;
        // Same dish and day as the known entry, but its year is never set, so only the handling of
        // the year can make the two differ.
        const ProductVO unknown(QStringLiteral("Суп"), 200, 1, 2, 3, 250, QStringLiteral("05.03"));
        PFCVO total(200, 1, 2, 3, QStringLiteral("05.03"));
        total.year = 2025;
        WaterTaskVO water(250, 500, 1800, QStringLiteral("05.03"));
        water.year = 2025;
        const QJsonObject k = Shared::encode(known).toObject();
        QCOMPARE(k.value("date").toString(), QStringLiteral("05.03"));
        QCOMPARE(k.value("year").toInt(), 2025);
        // An unknown year is left out altogether, not written as 0 or null.
        QVERIFY(!Shared::encode(unknown).toObject().contains("year"));
        PFCTaskVO t({total}, {known, unknown});
        // The two writers are compared again with a diary that mixes entries with and without a
        // year.
        QCOMPARE(Shared::encodeText(t), LocalStore::serialize(Shared::encode(t)));

        GameVO g = Shared::GameSO();
        g.waterTasks = {water};
        Shared::GameSO(g);
        Shared::PFCTaskSO(t);
        env.reopenStores();
        const PFCTaskVO r = Shared::PFCTaskSO();
        QCOMPARE(r.products[0].year, 2025);
        QCOMPARE(r.products[0].date, QStringLiteral("05.03"));
        QCOMPARE(r.pfc[0].year, 2025);
        QCOMPARE(Shared::GameSO().waterTasks[0].year, 2025);
        QCOMPARE(Shared::GameSO().waterTasks[0].date, QStringLiteral("05.03"));
        // The entry stored without a year is the newest: today's 05.03, this year's.
        QCOMPARE(r.products[1].year, 2026);
    }

    void storedYearsThatAreNoYearAreInferred_data() {
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<int>("year");
        QTest::newRow("a year") << QJsonValue(2024) << 2024;
        // A usable year follows the whole-number rule, so 2024.7 is accepted and cut to 2024.
        QTest::newRow("a fraction is cut") << QJsonValue(2024.7) << 2024;
        // From here on the stored value is no usable year, and 2026 is what gets inferred for an
        // entry of 04.03, the same as if the field were missing.
        QTest::newRow("text") << QJsonValue(QStringLiteral("abc")) << 2026;
        QTest::newRow("negative") << QJsonValue(-3) << 2026;
        QTest::newRow("far beyond any date") << QJsonValue(1e12) << 2026;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 2026;
    }
    void storedYearsThatAreNoYearAreInferred() {
        QFETCH(QJsonValue, stored);
        QFETCH(int, year);
        TestEnv env;
        // Begins with a properly encoded entry and replaces only its year, so nothing else in the
        // record can influence the outcome.
        QJsonObject e =
            Shared::encode(ProductVO(QStringLiteral("x"), 1, 1, 1, 1, 1, QStringLiteral("04.03"))).toObject();
        e.insert("year", stored);
        const PFCTaskVO d = Shared::decodePFCTask(QJsonObject{{"products", QJsonArray{e}}});
        QCOMPARE(d.products[0].year, year);
    }

    // The direct reader of entry texts must give what the general parser gives, bit for bit, for the
    // texts this store writes and for texts it does not (which it hands on).
    void entryTextReadsAsTheParserReadsIt_data() {
        QTest::addColumn<QByteArray>("text");
        // Produces the text of one entry the way the store writes it: a diary holding just that
        // entry is encoded, and the entry is taken out and printed without spaces. The four totals
        // of 1 play no part.
        auto written = [](const ProductVO& p) {
            PFCTaskVO t({}, {p}, 1, 1, 1, 1);
            const QJsonObject doc = QJsonDocument::fromJson(Shared::encodeText(t)).object();
            return QJsonDocument(doc.value("products").toArray().at(0).toObject())
                .toJson(QJsonDocument::Compact);
        };
        ProductVO p(QStringLiteral("Гречка «ядрица»"), 132.4, 4.51, 0.1, 25.05, 150, QStringLiteral("29.02"));
        p.year = 2024;
        QTest::newRow("as written") << written(p);
        // Covers values at the edge of what a double holds: an empty name, tagged non-finite
        // reals, a negative zero and a number near the bottom of the range.
        ProductVO odd(QString(), NAN, INFINITY, -INFINITY, -0.0, 1e-300, QStringLiteral("01.01"));
        QTest::newRow("non-finite, -0, tiny") << written(odd);
        // Head and tail keep the keys in alphabetical order, as in written entries. The rows built
        // from them each vary one detail, usually the name, the protaine or the year.
        const QByteArray head = "{\"carbone\":1,\"date\":\"05.03\",\"fat\":2,\"kkal\":3,\"name\":";
        const QByteArray tail = ",\"protaine\":4,\"weight\":5";
        QTest::newRow("no year") << head + "\"Сыр\"" + tail + "}";
        QTest::newRow("year 0") << head + "\"a\"" + tail + ",\"year\":0}";
        QTest::newRow("year fraction") << head + "\"a\"" + tail + ",\"year\":2024.7}";
        // 1e12 does not fit a 32-bit integer, so both readers have to refuse it before converting,
        // or at least end up with the same year.
        QTest::newRow("year too large") << head + "\"a\"" + tail + ",\"year\":1e12}";
        QTest::newRow("year as text") << head + "\"a\"" + tail + ",\"year\":\"2024\"}";
        QTest::newRow("escaped name") << head + "\"a\\\"b\\u0418\\n\"" + tail + "}";
        // The bytes ff and fe never occur in valid UTF-8. Both readers must end up with the same
        // name for them.
        QTest::newRow("broken UTF-8") << head + "\"a\xff\xfe\"" + tail + "}";
        // These three bytes are a valid U+FFFD, the character that decoders also put in place of
        // broken input. Its presence alone therefore does not prove that the text was damaged.
        QTest::newRow("replacement character") << head + "\"\xef\xbf\xbd\"" + tail + "}";
        // Here c3 announces a two-byte character that the closing quote cuts off, so a genuine
        // replacement character and real damage occur in one name.
        QTest::newRow("replacement character and broken bytes") << head + "\"\xef\xbf\xbd\xc3\"" + tail + "}";
        // JSON does not allow a leading zero, a bare point or a plus sign, though common number
        // converters accept them. In this row and the next two the direct reader must not be more
        // lenient than the parser.
        QTest::newRow("leading zero") << head + "\"a\"" + ",\"protaine\":04,\"weight\":5}";
        QTest::newRow("bare point") << head + "\"a\"" + ",\"protaine\":4.,\"weight\":5}";
        QTest::newRow("plus sign") << head + "\"a\"" + ",\"protaine\":+4,\"weight\":5}";
        // 1e400 lies beyond the largest double, about 1.8e308.
        QTest::newRow("out of range") << head + "\"a\"" + ",\"protaine\":1e400,\"weight\":5}";
        // Valid JSON for -150: sign, fraction, capital E and signed exponent together.
        QTest::newRow("exponent") << head + "\"a\"" + ",\"protaine\":-1.5E+2,\"weight\":5}";
        // The tag is spelled "nan" here while the store's own spelling is "NaN", so this shows
        // whether both readers judge the spelling alike.
        QTest::newRow("another real tag")
            << head + "\"a\"" + ",\"protaine\":{\"$real\":\"nan\"},\"weight\":5}";
        QTest::newRow("number as text") << head + "\"a\"" + ",\"protaine\":\" 7 \",\"weight\":5}";
        // Valid JSON, but with spaces the store does not write and with most fields missing; the
        // next row changes the key order instead.
        QTest::newRow("spaces") << QByteArray("{ \"carbone\" : 1 , \"date\":\"05.03\"}");
        QTest::newRow("other order") << QByteArray("{\"date\":\"05.03\",\"carbone\":1}");
        QTest::newRow("extra key") << head + "\"a\"" + tail + ",\"zz\":1}";
        // A complete entry followed by a stray byte. Stopping at the closing brace would accept a
        // text that the parser sees as a whole.
        QTest::newRow("trailing bytes") << head + "\"a\"" + tail + "}x";
        QTest::newRow("cut short") << head + "\"a\"" + ",\"protaine\":4";
        QTest::newRow("empty") << QByteArray();
    }
    void entryTextReadsAsTheParserReadsIt() {
        QFETCH(QByteArray, text);
        // No expected values are listed: the general parser is the reference, and the direct
        // reader has to give the same result even for malformed text.
        const ProductVO fast = Shared::decodeProductText(text);
        const ProductVO slow = Shared::decodeProduct(LocalStore::parseText(text));
        QCOMPARE(fast.name, slow.name);
        QCOMPARE(fast.date, slow.date);
        QCOMPARE(fast.year, slow.year);
        // Only the first element names its type; the braces after it take std::pair from there. A
        // new real field in ProductVO needs a line here to be compared.
        for (auto [a, b] : {std::pair{fast.kkal, slow.kkal},
                            {fast.protaine, slow.protaine},
                            {fast.fat, slow.fat},
                            {fast.carbone, slow.carbone},
                            {fast.weight, slow.weight}})
            QCOMPARE(bits(a), bits(b));
    }

    void dayTotalsAndWaterTextsReadAsTheParserReadsThem_data() {
        QTest::addColumn<QByteArray>("text");
        // Chooses which pair of readers the text goes through: true for water records, false for
        // day totals.
        QTest::addColumn<bool>("water");
        // The year 2024 goes with 29.02, a day that exists only in leap years, and the NaN and the
        // -0.0 need the bitwise comparison at the end.
        PFCVO day(1834.25, NAN, 64.05, -0.0, QStringLiteral("29.02"));
        day.year = 2024;
        PFCTaskVO t({day}, {}, 1, 1, 1, 1);
        const QJsonObject doc = QJsonDocument::fromJson(Shared::encodeText(t)).object();
        QTest::newRow("day as written")
            << QJsonDocument(doc.value("pfc").toArray().at(0).toObject()).toJson(QJsonDocument::Compact)
            << false;
        QTest::newRow("day without year")
            << QByteArray("{\"carbone\":1,\"date\":\"05.03\",\"fat\":2,\"kkal\":3,\"protaine\":4}") << false;
        // A name belongs to product entries, not to day totals, so the direct reader meets a key
        // it does not expect between two that it does.
        QTest::newRow("day with a name")
            << QByteArray(
                   "{\"carbone\":1,\"date\":\"05.03\",\"fat\":2,\"kkal\":3,\"name\":\"x\",\"protaine\":4}")
            << false;
        QTest::newRow("day with a text number")
            << QByteArray("{\"carbone\":\"1\",\"date\":\"05.03\",\"fat\":2,\"kkal\":3,\"protaine\":4}")
            << false;
        QTest::newRow("water as written")
            << QByteArray(
                   "{\"capacity\":250,\"date\":\"31.12\",\"drunk\":1750,\"maxDrunk\":2930,\"year\":2025}")
            << true;
        // Water amounts are whole numbers, so both readers must treat 250.9, -1.5 and 1e10 alike;
        // the last is too large for a 32-bit integer.
        QTest::newRow("water, fractions and huge")
            << QByteArray("{\"capacity\":250.9,\"date\":\"31.12\",\"drunk\":-1.5,\"maxDrunk\":1e10}") << true;
        // A tagged NaN in a whole-number field, which cannot hold one.
        QTest::newRow("water, real tag")
            << QByteArray("{\"capacity\":{\"$real\":\"NaN\"},\"date\":\"31.12\",\"drunk\":1,\"maxDrunk\":2}")
            << true;
        QTest::newRow("water, date as number")
            << QByteArray("{\"capacity\":1,\"date\":3112,\"drunk\":1,\"maxDrunk\":2}") << true;
        QTest::newRow("water, cut short") << QByteArray("{\"capacity\":1,\"date\":\"31.12\"") << true;
    }
    void dayTotalsAndWaterTextsReadAsTheParserReadsThem() {
        QFETCH(QByteArray, text);
        QFETCH(bool, water);
        if (water) {
            const WaterTaskVO fast = Shared::decodeWaterText(text);
            const WaterTaskVO slow = Shared::decodeWater(LocalStore::parseText(text));
            // Plain comparison will do for the water amounts, while the reals of a day total below
            // are compared by their bits.
            QCOMPARE(fast.capacity, slow.capacity);
            QCOMPARE(fast.drunk, slow.drunk);
            QCOMPARE(fast.maxDrunk, slow.maxDrunk);
            QCOMPARE(fast.date, slow.date);
            QCOMPARE(fast.year, slow.year);
            return;
        }
        const PFCVO fast = Shared::decodePFCText(text);
        const PFCVO slow = Shared::decodePFC(LocalStore::parseText(text));
        QCOMPARE(fast.date, slow.date);
        QCOMPARE(fast.year, slow.year);
        for (auto [a, b] : {std::pair{fast.kkal, slow.kkal},
                            {fast.protaine, slow.protaine},
                            {fast.fat, slow.fat},
                            {fast.carbone, slow.carbone}})
            QCOMPARE(bits(a), bits(b));
    }

    void setDataAndGetDataTrace() {
        TestEnv env;
        TraceCapture trace;
        Shared::setData(Shared::BACK_DOOR_UPDATE, true);
        QVERIFY(Shared::getData(Shared::BACK_DOOR_UPDATE)->toBool());
        // The list is compared as a whole, which fixes the order, the absence of further lines and
        // the exact wording, including the two spaces before "value".
        QCOMPARE(trace.lines, (QStringList{QStringLiteral("setData type update  value true"),
                                           QStringLiteral("getData true")}));
    }

    // The data folder turns into a plain file after the stores were opened (permission bits would not
    // stop a test run as root): writes fail, the image keeps the values, and the next write that
    // succeeds carries all of them to disk.
    void failedWriteKeepsTheValueUntilTheNextGoodWrite() {
        TestEnv env;
        Shared::RateSO(false); // opens the stores
        const QString folder = env.dataDir() + QStringLiteral("/data");
        Shared::setDataDir(folder);
        // This write makes Shared open its stores in the new folder, so the folder is removed from
        // under stores that are already in use.
        Shared::AllowVKSO(true);
        QVERIFY(QDir(folder).removeRecursively());
        writeFile(folder, "not a folder");
        TraceCapture trace;
        Shared::RateSO(true);
        Shared::FAVORITES({4, 2});
        // One line for each failed write, so neither failure is silent and neither is reported
        // twice.
        QCOMPARE(trace.lines.size(), 2);
        for (const QString& l : trace.lines)
            QVERIFY2(l.startsWith(QStringLiteral("SetData error: ")), qPrintable(l));
        QVERIFY(trace.lines[0].size() > QStringLiteral("SetData error: ").size()); // with the reason
        // Answered from memory, because nothing could be written.
        QCOMPARE(Shared::RateSO(), true);
        QCOMPARE(Shared::FAVORITES(), (QList<int>{4, 2}));

        QVERIFY(QFile::remove(folder));
        // The folder comes back empty, so whatever is found there later must have been written by
        // the next call.
        QVERIFY(QDir().mkpath(folder));
        // Changes a single flag, yet must also carry the rate and the favorites that failed
        // before.
        Shared::AllowVKSO(false);
        Shared::setDataDir(folder); // a new run
        // The three expected values differ from the defaults of false, an empty list and true, so
        // a store that came up empty would fail each check.
        QCOMPARE(Shared::RateSO(), true);
        QCOMPARE(Shared::FAVORITES(), (QList<int>{4, 2}));
        QCOMPARE(Shared::AllowVKSO(), false);
    }

    // A disk that fills up in the middle of a write (a file size limit holds for root as well): what is
    // on disk stays as it was, no temporary file is left, the image keeps the new value, and the next
    // write that fits carries it to disk. Both stores: the database and the product document.
    void writeFailingMidwayLeavesTheDiskAsItWas_data() {
        QTest::addColumn<bool>("database");
        QTest::newRow("main store") << true;
        QTest::newRow("product store") << false;
    }
    void writeFailingMidwayLeavesTheDiskAsItWas() {
        QFETCH(bool, database);
        TestEnv env;
        const QString productPath = env.dataDir() + QStringLiteral("/product.json");
        QList<int> many;
        QList<ProductVO> products;
        // 20000 numbers make more than 100,000 bytes of JSON text and 2000 products well over
        // 28,000, both far above the limit of 16384 bytes set below.
        for (int i = 0; i < 20000; ++i) {
            many << i;
            if (i < 2000)
                products << ProductVO(QStringLiteral("Продукт %1").arg(i), i, 1, 2, 3, 100,
                                      QStringLiteral("05.03"));
        }
        auto write = [&](int n) {
            if (database)
                Shared::FAVORITES(many.mid(0, n));
            else
                Shared::addProductSO(products.mid(0, n));
        };
        write(1);
        // The second write is what creates the product store's backup, so there are two files
        // whose content can be checked afterwards.
        write(2);
        const QByteArray doc = readFile(productPath), bak = readFile(productPath + ".bak");
        const QStringList filesBefore = QDir(env.dataDir()).entryList(QDir::Files | QDir::Hidden);
        // Going over the file size limit raises SIGXFSZ, which ends the process by default.
        // Ignored, it lets the write call return an error that the store can handle.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit is lowered. A process may raise that again up to its hard limit,
        // whereas a lowered hard limit could not be restored without privileges.
        rlimit small = old;
        small.rlim_cur = 4096 * 4;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        TraceCapture trace;
        write(database ? 20000 : 2000);
        // The limit applies to each file the process writes, so it is lifted before anything else
        // is checked or reported.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(trace.lines.size(), 1);
        QVERIFY2(trace.lines[0].startsWith(QStringLiteral("SetData error: ")), qPrintable(trace.lines[0]));
        if (database) {
            // These are the two favorites from write(2); no part of the large list may show.
            QCOMPARE(stored(env, QStringLiteral("favorites2")), QJsonValue(QJsonArray{0, 1}));
        } else {
            QCOMPARE(readFile(productPath), doc);
            QCOMPARE(readFile(productPath + ".bak"), bak);
        }
        // Hidden files are listed as well, so a leftover temporary file would show up under any
        // name.
        QCOMPARE(QDir(env.dataDir()).entryList(QDir::Files | QDir::Hidden), filesBefore);
        QCOMPARE(database ? Shared::FAVORITES().size() : Shared::addProductSO().size(),
                 database ? 20000 : 2000);
        // For the main store a write of another key must bring the pending favorites along. The
        // product store has a single key, so its remembered list is written once more.
        database ? Shared::RateSO(true) : Shared::addProductSO(Shared::addProductSO());
        env.reopenStores();
        if (database)
            QCOMPARE(Shared::FAVORITES(), many);
        else
            QCOMPARE(Shared::addProductSO().size(), 2000);
    }

    void backupKeepsThePreviousGoodCopy() {
        TestEnv env;
        const QString path = env.dataDir() + QStringLiteral("/product.json");
        const ProductVO p(QStringLiteral("Хлеб"), 250, 8, 1.5, 48, 30, QStringLiteral("01.03"));
        Shared::addProductSO({p});
        // The first write has no earlier document to save, so there is no backup yet.
        QVERIFY(!QFile::exists(path + ".bak"));
        Shared::addProductSO({p, p});
        // The document with two entries, which the third write has to turn into the backup byte
        // for byte.
        const QByteArray previous = readFile(path);
        Shared::addProductSO({p, p, p});
        QCOMPARE(readFile(path + ".bak"), previous);
        QVERIFY(!QFile::exists(path + ".bak.tmp"));
    }

    void recovery_data() {
        QTest::addColumn<QByteArray>("main");
        QTest::addColumn<QByteArray>("backup"); // empty: none
        // An empty main or backup column means that the file is not created at all, not that it is
        // empty.
        QTest::addColumn<bool>("rate");         // what "rate" reads after the start
        QTest::addColumn<int>("asideFiles");
        QTest::addColumn<QString>("traced");
        // The rate defaults to false, so true can only have come from the backup.
        QTest::newRow("truncated document, good backup")
            << QByteArray(R"({"rate":true,"favorites2":[1,)") << QByteArray(R"({"rate":true})") << true << 1
            << "loaded from backup";
        // Valid JSON, but an array: parsing alone is not enough, the top level has to be an
        // object.
        QTest::newRow("not an object, good backup")
            << QByteArray(R"([1,2])") << QByteArray(R"({"rate":true})") << true << 1 << "not an object";
        QTest::newRow("garbage, no backup") << QByteArray("\xff\xfe garbage") << QByteArray() << false << 1
                                            << "set aside as norvel.json.corrupt-";
        // Neither file can be read, so both are set aside and the defaults apply.
        QTest::newRow("both unreadable")
            << QByteArray("{") << QByteArray("}") << false << 2 << "norvel.json.bak";
        // A missing document is not a damaged one: the backup is used and nothing is set aside.
        QTest::newRow("no document, backup only")
            << QByteArray() << QByteArray(R"({"rate":true})") << true << 0 << "loaded from backup";
    }
    void recovery() {
        QFETCH(QByteArray, main);
        QFETCH(QByteArray, backup);
        QFETCH(bool, rate);
        QFETCH(int, asideFiles);
        QFETCH(QString, traced);
        TestEnv env;
        if (!main.isEmpty()) writeFile(mainPath(env), main);
        if (!backup.isEmpty()) writeFile(mainPath(env) + ".bak", backup);
        env.reopenStores();
        TraceCapture trace;
        // This first read opens the stores, so the capture has to exist already to see the
        // messages of the recovery.
        QCOMPARE(Shared::RateSO(), rate);
        QVERIFY2(trace.contains(traced), qPrintable(trace.lines.join('\n')));
        const QStringList aside = setAside(env);
        QCOMPARE(aside.size(), asideFiles);
        // The unreadable document is kept byte for byte, and the next write does not touch it.
        if (!main.isEmpty() && asideFiles > 0) {
            Shared::FAVORITES({7});
            QString mainAside;
            for (const QString& a : aside)
                if (a.startsWith(QStringLiteral("norvel.json.corrupt-"))) mainAside = a;
            QCOMPARE(readFile(env.dataDir() + '/' + mainAside), main);
            // The recovered value must survive a later write of a different key.
            QCOMPARE(Shared::RateSO(), rate);
        }
    }

    // Writes inside a transaction are read back at once but reach the disk only when the outermost
    // scope ends, both stores together.
    void transactionLandsWhole() {
        TestEnv env;
        const ProductVO bread(QStringLiteral("Хлеб"), 250, 8, 1.5, 48, 30, QStringLiteral("05.03"));
        // Committed before the transaction begins, so the database has an old value to show while
        // the new one is pending.
        Shared::RateSO(false);
        const QString products = env.dataDir() + QStringLiteral("/product.json");
        {
            const Shared::Transaction outer;
            Shared::RateSO(true);
            {
                // The end of this inner scope must not write anything; the checks after it run
                // while the outer scope is still open.
                const Shared::Transaction inner;
                Shared::FAVORITES({4});
                Shared::addProductSO({bread});
            }
            QVERIFY(Shared::RateSO());
            QCOMPARE(Shared::FAVORITES(), QList<int>{4});
            QCOMPARE(Shared::addProductSO().size(), 1);
            // stored() uses its own connection, so it sees only what has been committed: still
            // false, although Shared already answers true.
            QCOMPARE(stored(env, QStringLiteral("rate")), QJsonValue(false));
            QVERIFY(stored(env, QStringLiteral("favorites2")).isUndefined());
            QVERIFY(!readFile(products).contains("Хлеб"));
        }
        // The outer scope has ended, and with it both the database and product.json have received
        // their changes.
        QCOMPARE(stored(env, QStringLiteral("rate")), QJsonValue(true));
        QCOMPARE(stored(env, QStringLiteral("favorites2")), QJsonValue(QJsonArray{4}));
        QVERIFY(readFile(products).contains("Хлеб"));
        env.reopenStores();
        QCOMPARE(Shared::addProductSO().value(0).name, bread.name);
    }

    // The own-product change that a kill kept from product.json after the diary's commit is written at
    // the next start, unless product.json has changed since in another way.
    void journalIsFinishedAtStart_data() {
        QTest::addColumn<QByteArray>("document"); // product.json as the kill left it; empty: none
        QTest::addColumn<QString>("expected");    // the own products' names afterwards
        QTest::newRow("not yet written") << QByteArray(R"({"addProduct":[{"name":"А"}]})") << "А,Б";
        QTest::newRow("no document yet") << QByteArray() << "Б";
        QTest::newRow("already written")
            << QByteArray(R"({"addProduct":[{"name":"А"},{"name":"Б"}]})") << "А,Б";
        QTest::newRow("changed since") << QByteArray(R"({"addProduct":[{"name":"В"}]})") << "В";
    }
    void journalIsFinishedAtStart() {
        QFETCH(QByteArray, document);
        QFETCH(QString, expected);
        TestEnv env;
        // The journal holds the product list as text from before and after the change. In the row
        // without a document the earlier text is empty and the later one has only Б.
        const QByteArray before = document.isEmpty() ? QByteArray() : QByteArray(R"([{"name":"А"}])");
        const QByteArray after = document.isEmpty() ? QByteArray(R"([{"name":"Б"}])")
                                                    : QByteArray(R"([{"name":"А"},{"name":"Б"}])");
        {
            // Builds the state after a kill by hand: the journal is committed along with an
            // ordinary value while product.json is still untouched. The inner scope ends this
            // StoreDb before Shared opens the same database.
            StoreDb db;
            db.open(env.dataDir());
            QVERIFY(db.set(QStringLiteral("rate"), true));
            db.setJournal(QStringLiteral("product.addProduct"), before, after);
            QVERIFY(db.flush());
        }
        if (!document.isEmpty()) writeFile(env.dataDir() + QStringLiteral("/product.json"), document);
        env.reopenStores();
        // Whether the journal is applied depends on what product.json holds: the earlier text is
        // replaced by the later one, the later one stays, and a list that is neither, such as В
        // alone, is left as it is.
        QStringList names;
        for (const ProductVO& p : Shared::addProductSO())
            names << p.name;
        QCOMPARE(names.join(','), expected);
        // A second start must find nothing left to do, so Б is not added twice.
        env.reopenStores();
        StoreDb db;
        db.open(env.dataDir());
        QVERIFY(!db.hasJournal()); // done with
        names.clear();
        for (const ProductVO& p : Shared::addProductSO())
            names << p.name;
        QCOMPARE(names.join(','), expected);
    }
};

// No test here needs a window, so a QCoreApplication is enough and the tests also run on a machine
// without a display.
QTEST_GUILESS_MAIN(tst_Shared)
#include "tst_Shared.moc"
