/*
 * Checks the form for new products: what a button press writes to the diary and to the user's own
 * list, and what it posts to the server. The fixture starts the app, swaps in a recording network,
 * points the server address at a loopback HTTP server and only then opens the screen. Tests fill
 * the form, press a button and read the shared stores, the recorded posts, the tracker events and
 * the toast. Two clocks are in play: the fake one drives animations and toasts, while network
 * replies arrive in real time and are waited for with the QTRY macros. Tests of the submission
 * itself skip the fixture and use a real network manager.
 */
#include "LoopbackHttp.h"
#include "RecordingNetwork.h"
#include "TestEnv.h"

#include "views/CreateNewProductView.h"
#include "views/Navigator.h"
#include "views/render/ProductRender.h"
#include "views/ui/ButtonMD.h"
#include "views/ui/Header.h"
#include "views/ui/NumericStepper.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Filled by position, in the order ProductVO takes its numbers: protein before fat. Swapping the
// two would still compile.
struct Form {
    QString name;
    double kkal, prot, fat, carb, weight;
};

// A started app with the screen open and its form filled in.
struct Fixture {
    // Declared first, so the app exists before the other members and outlives them; members are
    // destroyed in reverse order.
    TestEnv env;
    RecordingNetwork network;
    LoopbackHttp server;
    // Borrowed from the navigator, never deleted here; it dangles once that screen has been
    // dropped.
    CreateNewProductView* view = nullptr;
    // The order matters: start the app, then set the network and the address, and push the screen
    // last, so nothing it does can go to another server.
    Fixture() {
        env.start();
        Platform::setNetwork(&network);
        // The final slash is needed because the script name is appended straight to this address.
        Settings::SERVER = server.baseUrl() + QStringLiteral("/projects/norvel/");
        view = env.norvel->navigator()->push<CreateNewProductView>();
    }
    // Uses the fields' setters, which accept values as given; that is how a weight of -10 gets
    // into the form.
    void fill(const Form& f) {
        view->setNameProduct(f.name);
        view->myKKal2()->setValue(f.kkal);
        view->myProt()->setValue(f.prot);
        view->myFat()->setValue(f.fat);
        view->myCarb()->setValue(f.carb);
        view->myWeight()->setValue(f.weight);
    }
    // A press on a button: its action runs once the press animation has ended.
    void press(ButtonMD* b) {
        b->tap(5, 5);
        env.clock.advance(300);
    }
    // A copy of the tracker's events as a QList, so that a test can search it or cut off what was
    // there before its press.
    QList<std::pair<QString, QString>> events() const {
        return {env.tracker->events.begin(), env.tracker->events.end()};
    }
};

bool same(const ProductVO& a, const ProductVO& b) {
    if (a.sameAs(b)) return true;
    // A failed QVERIFY prints only its expression, so the product's fields are logged here to show
    // which one differs.
    qWarning() << a.name << a.kkal << a.protaine << a.fat << a.carbone << a.weight << a.date;
    return false;
}
} // namespace

// Diary entries hold amounts scaled to the eaten weight, the own list holds the values as entered,
// per 100 g. Most expected numbers below rest on that difference.
class tst_CreateNewProductView : public QObject {
    Q_OBJECT
private slots:
    void submissionReachesAFormParserAsTyped_data() {
        QTest::addColumn<ProductVO>("product");
        QTest::addColumn<QStringList>("fields"); // name, kkal, fat, prot, carb as the server reads them
        // The product lists protein 15 before fat 10, the expected fields list fat before protein,
        // hence "10" and then "15".
        QTest::newRow("Сырники") << ProductVO("Сырники", 220, 15, 10, 20, 150, "05.03")
                                 << QStringList({"Сырники", "220", "10", "15", "20"});
        // Each of these characters means something in form encoding: & and = split fields, %
        // starts an escape and a bare + is read as a space. Unescaped, the name would arrive cut
        // or changed.
        QTest::newRow("form metacharacters")
            << ProductVO("Сырники & творог = 5% + мёд", 12.5, 0.3, 0, 100, 0, "05.03")
            << QStringList({"Сырники & творог = 5% + мёд", "12.5", "0", "0.3", "100"});
        // Text that looks like an escape is still plain text: its % must be escaped again, or the
        // server would read %2B as a plus.
        QTest::newRow("escapes already written") << ProductVO("a%2Bb+c%20d", 1, 2, 3, 4, 5, "05.03")
                                                 << QStringList({"a%2Bb+c%20d", "1", "3", "2", "4"});
        // Leading spaces and the line break must arrive untrimmed, and the emoji as a whole
        // character.
        QTest::newRow("spaces, line break, emoji") << ProductVO("  два\nслова 🍎", 0, 0, 0, 0, 0, "05.03")
                                                   << QStringList({"  два\nслова 🍎", "0", "0", "0", "0"});
    }
    void submissionReachesAFormParserAsTyped() {
        QFETCH(ProductVO, product);
        QFETCH(QStringList, fields);
        TestEnv env;
        QNetworkAccessManager network;
        Platform::setNetwork(&network);
        LoopbackHttp server;
        Settings::SERVER = server.baseUrl() + QStringLiteral("/projects/norvel/");
        TraceCapture trace;

        // A static call, so no screen is needed. The caller gets the running reply and does not
        // wait for it.
        QNetworkReply* reply = CreateNewProductView::sendData2Server(product);
        QVERIFY(reply);
        QVERIFY(!reply->isFinished()); // started and left to run
        // The request crosses a real socket, so the event loop has to run until it arrives; the
        // fake clock has no part in this.
        QTRY_COMPARE(server.requests.size(), 1);
        const LoopbackHttp::Request& r = server.requests[0];
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path(), QByteArray("/projects/norvel/sendProduct.php"));
        QCOMPARE(r.contentType, QByteArray("application/x-www-form-urlencoded"));
        const QMultiMap<QString, QString> form = parseForm(r.body);
        // A multimap lists its keys sorted and repeats doubled ones, so this proves exactly five
        // fields: weight and date are not sent.
        QCOMPARE(form.keys(), QStringList({"carb", "fat", "kkal", "name", "prot"}));
        QCOMPARE(QStringList({form.value("name"), form.value("kkal"), form.value("fat"), form.value("prot"),
                              form.value("carb")}),
                 fields);
        // Waiting for the status line also lets the reply finish while the server and the network
        // manager are still alive.
        QTRY_VERIFY(trace.contains(QStringLiteral("sendData2Server status 200")));
    }

    void opening() {
        Fixture fx;
        QCOMPARE(fx.env.norvel->header()->text(), QStringLiteral("Добавить новый продукт"));
        QCOMPARE(Norvel::backCounter, 0);
        QVERIFY(fx.events().contains(std::pair<QString, QString>("layout", "add_product")));
    }

    void addingANewProductToTheDiaryAndTheOwnList() {
        Fixture fx;
        fx.fill({"Сырники", 220, 15, 10, 20, 150});
        Settings::needUpdateKkal = false;
        // Starting the app and opening the screen have already produced events, so only those
        // after this count belong to the press.
        const int before = fx.events().size();
        fx.press(fx.view->btn00());

        QCOMPARE(fx.events().mid(before), (QList<std::pair<QString, QString>>{{"btn", "add_product"}}));
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 1);
        // Values are per 100 g and 150 g were eaten, so each is multiplied by 1.5: 220 gives 330,
        // 15 gives 22.5, 10 gives 15 and 20 gives 30.
        QVERIFY(same(d.products[0], ProductVO("Сырники", 330, 22.5, 15, 30, 150, "05.03")));
        QCOMPARE(d.pfc.size(), 1);
        QCOMPARE(d.pfc[0].kkal, 330.0);
        QCOMPARE(d.pfc[0].protaine, 22.5);
        QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Добавили Сырники"));
        QVERIFY(Settings::needUpdateKkal);
        const QList<ProductVO> own = Shared::addProductSO();
        QCOMPARE(own.size(), 1);
        // The own list keeps the unscaled values along with the weight, so the product can be used
        // again for another amount.
        QVERIFY(same(own[0], ProductVO("Сырники", 220, 15, 10, 20, 150, "05.03")));

        QTRY_COMPARE(fx.server.requests.size(), 1);
        const QMultiMap<QString, QString> form = parseForm(fx.server.requests[0].body);
        QCOMPARE(form.size(), 5);
        QCOMPARE(form.value("name"), QStringLiteral("Сырники"));
        QCOMPARE(form.value("kkal"), QStringLiteral("220"));
        QCOMPARE(form.value("fat"), QStringLiteral("10"));
        QCOMPARE(form.value("prot"), QStringLiteral("15"));
        QCOMPARE(form.value("carb"), QStringLiteral("20"));

        // The form stays as it was: the same again is a second diary entry and nothing new elsewhere.
        QCOMPARE(fx.view->nameProduct(), QStringLiteral("Сырники"));
        // The diary total doubles to 660. The name is already in the own list, so neither a second
        // own product nor a second post is made.
        fx.press(fx.view->btn00());
        QCOMPARE(Shared::PFCTaskSO().products.size(), 2);
        QCOMPARE(Shared::PFCTaskSO().pfc.value(0).kkal, 660.0);
        QCOMPARE(Shared::addProductSO().size(), 1);
        QCOMPARE(fx.network.bodies.size(), 1);
    }

    // This button leaves the diary, its totals and the calorie refresh flag untouched, but stores
    // and posts the product like the other one.
    void ownListOnly() {
        Fixture fx;
        fx.fill({"Сырники", 220, 15, 10, 20, 150});
        Settings::needUpdateKkal = false;
        fx.press(fx.view->btnOwnList());
        QVERIFY(Shared::PFCTaskSO().products.isEmpty());
        QVERIFY(Shared::PFCTaskSO().pfc.isEmpty());
        QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Добавили в БД Сырники"));
        QVERIFY(!Settings::needUpdateKkal);
        QCOMPARE(Shared::addProductSO().size(), 1);
        QCOMPARE(fx.network.bodies.size(), 1);
        QVERIFY(fx.events().contains(std::pair<QString, QString>("btn", "add_product")));
        // Names are compared exactly: another case is another product.
        fx.view->setNameProduct("сырники");
        // The lower-case name is new and brings both counts to 2; the original spelling that
        // follows is already known and changes neither.
        fx.press(fx.view->btnOwnList());
        fx.view->setNameProduct("Сырники");
        fx.press(fx.view->btnOwnList());
        QCOMPARE(Shared::addProductSO().size(), 2);
        QCOMPARE(fx.network.bodies.size(), 2);
        QVERIFY(Shared::PFCTaskSO().products.isEmpty());
    }

    // Only an empty name and a single space are refused. Two spaces pass, so the rule is not a
    // trim.
    void nameTest_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("passes");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("one space") << QStringLiteral(" ") << false;
        QTest::newRow("two spaces") << QStringLiteral("  ") << true;
        QTest::newRow("a name") << QStringLiteral("Сырники") << true;
    }
    void nameTest() {
        QFETCH(QString, name);
        QFETCH(bool, passes);
        Fixture fx;
        fx.fill({name, 220, 15, 10, 20, 150});
        const int before = fx.events().size();
        fx.press(fx.view->btn00());
        QCOMPARE(Shared::PFCTaskSO().products.size(), passes ? 1 : 0);
        QCOMPARE(Shared::addProductSO().size(), passes ? 1 : 0);
        QCOMPARE(fx.network.bodies.size(), passes ? 1 : 0);
        // A refused name leaves no tracker event either, so the check comes before everything else
        // the handler does.
        QCOMPARE(fx.events().size() - before, passes ? 1 : 0);
        if (!passes) QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Укажите название продукта"));
        QVERIFY(fx.env.norvel->toastVisible());
        // Applies to the refusal and to the success message alike.
        fx.env.clock.advance(2999);
        QVERIFY(fx.env.norvel->toastVisible()); // a long toast
    }

    // The server refuses names over 200 characters (code points) with a 400 the user never sees: the
    // screen keeps at most 200, never half of a character, and says how much of the limit is used.
    void aNameKeepsAtMostWhatTheServerTakes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("hint");
        // One below the limit, so that a single appended character lands exactly on it.
        const QString a199(199, QLatin1Char('a'));
        const QString apple = QStringLiteral("🍎");
        QTest::newRow("short") << QStringLiteral("Сырники") << QStringLiteral("Сырники") << "7 из 200";
        QTest::newRow("199") << a199 << a199 << "199 из 200";
        // At the limit the hint changes from a count to a fixed text, whether the name just fits
        // or was cut.
        QTest::newRow("200: at the limit") << a199 + "b" << a199 + "b" << CreateNewProductView::NAME_LIMIT;
        // This letter takes two bytes in UTF-8, so the 200 kept are 400 bytes: the limit counts
        // characters, not bytes.
        QTest::newRow("500 cut to 200")
            << QString(500, QChar(0x0436)) << QString(200, QChar(0x0436)) << CreateNewProductView::NAME_LIMIT;
        // The emoji takes two UTF-16 units, so the name is 201 units long but only 200 characters.
        // It must be kept whole, which a check of QString::size() would not do.
        QTest::newRow("emoji count as one")
            << QString(200, QLatin1Char('x')).replace(0, 1, apple).left(201)
            << apple + QString(199, QLatin1Char('x')) << CreateNewProductView::NAME_LIMIT;
        // 199 letters and two emoji make 201 characters. Cutting at 200 UTF-16 units would split
        // the first emoji; the right cut keeps 201 units.
        QTest::newRow("never half an emoji")
            << a199 + apple + apple << a199 + apple << CreateNewProductView::NAME_LIMIT;
    }
    void aNameKeepsAtMostWhatTheServerTakes() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, hint);
        Fixture fx;
        QSignalSpy changed(fx.view, &CreateNewProductView::nameProductChanged);
        fx.fill({typed, 220, 15, 10, 20, 150});
        QCOMPARE(fx.view->nameProduct(), kept);
        QCOMPARE(fx.view->nameHint(), hint);
        QCOMPARE(changed.size(), 1);
        fx.view->setNameProduct(typed); // typed again past the limit: the field is told to show the kept name
        // For 500 letters the kept name is the same 200 both times, yet the signal must come
        // again. A setter that signals only real changes would leave the surplus letters standing
        // in the field. A name that fits stays at one signal.
        QCOMPARE(changed.size(), typed == kept ? 1 : 2);
        fx.press(fx.view->btn00());
        QCOMPARE(Shared::PFCTaskSO().products.value(0).name, kept);
        QCOMPARE(Shared::addProductSO().value(0).name, kept);
        QCOMPARE(fx.network.bodies.size(), 1);
        // toUcs4 counts code points, the unit of the limit, and full decoding is needed so that
        // escapes are not counted as characters.
        QVERIFY(QUrlQuery(QString::fromUtf8(fx.network.bodies[0]))
                    .queryItemValue("name", QUrl::FullyDecoded)
                    .toUcs4()
                    .size() <= CreateNewProductView::MAX_NAME);
    }

    void anEatenWeightThatIsNotPositiveIsRefused_data() {
        QTest::addColumn<double>("weight");
        QTest::newRow("0 g") << 0.0;
        QTest::newRow("−10 g") << -10.0;
    }
    // The diary entry is scaled by the weight, so 0 g would give an entry of nothing and -10 g a
    // negative one. The refusal stops the whole action: own list and post are left out too.
    void anEatenWeightThatIsNotPositiveIsRefused() {
        QFETCH(double, weight);
        Fixture fx;
        fx.fill({"Чай", 40, 1, 2, 3, weight});
        Settings::needUpdateKkal = false;
        fx.press(fx.view->btn00());
        QCOMPARE(fx.env.norvel->toastMessage(), CreateNewProductView::NO_WEIGHT);
        QVERIFY(Shared::PFCTaskSO().products.isEmpty());
        QVERIFY(Shared::addProductSO().isEmpty());
        QVERIFY(fx.network.bodies.isEmpty());
        QVERIFY(!Settings::needUpdateKkal);
        // The own list takes the product whatever the weight.
        fx.press(fx.view->btnOwnList());
        QCOMPARE(Shared::addProductSO().size(), 1);
    }

    void quickCaloriesStayWithinTheirRange_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toast");
        // -1 marks a refusal, where the diary must stay empty; real amounts are above 0.
        QTest::addColumn<double>("stored");
        QTest::newRow("99999 stops at 5000") << "99999"
                                             << "Добавили 5000 ккал." << 5000.0;
        QTest::newRow("0 is refused") << "0" << CreateNewProductView::NO_KKAL << -1.0;
        QTest::newRow("-300 stops at 0 and is refused") << "-300" << CreateNewProductView::NO_KKAL << -1.0;
        // Text that is no number leaves the value in force, here the field's initial 100.
        QTest::newRow("letters keep 100") << "abc"
                                          << "Добавили 100 ккал." << 100.0;
    }
    void quickCaloriesStayWithinTheirRange() {
        QFETCH(QString, typed);
        QFETCH(QString, toast);
        QFETCH(double, stored);
        Fixture fx;
        // Goes in as typed text, because that path applies the range of 0 to 5000 when the press
        // commits it.
        fx.view->myKKal()->textEdited(typed);
        fx.press(fx.view->btnKkal());
        QCOMPARE(fx.env.norvel->toastMessage(), toast);
        const PFCTaskVO d = Shared::PFCTaskSO();
        if (stored < 0) {
            QVERIFY(d.products.isEmpty());
            QVERIFY(d.pfc.isEmpty());
        } else {
            QCOMPARE(d.products.value(0).kkal, stored);
        }
    }

    // Quick calories make a diary entry under a fixed name with no nutrients and no weight. It is
    // not a product, so nothing goes to the own list or the server.
    void quickCalories() {
        Fixture fx;
        fx.view->myKKal()->setValue(250);
        Settings::needUpdateKkal = false;
        fx.press(fx.view->btnKkal());
        QVERIFY(fx.events().contains(std::pair<QString, QString>("btn", "add_calories")));
        const PFCTaskVO d = Shared::PFCTaskSO();
        QCOMPARE(d.products.size(), 1);
        QVERIFY(same(d.products[0], ProductVO("Без названия, только калории", 250, 0, 0, 0, 0, "05.03")));
        QCOMPARE(d.pfc.value(0).kkal, 250.0);
        QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Добавили 250 ккал."));
        QVERIFY(Settings::needUpdateKkal);
        QVERIFY(Shared::addProductSO().isEmpty());
        QVERIFY(fx.network.bodies.isEmpty());
        // A fraction is shown as it is, neither cut nor padded with zeros.
        fx.view->myKKal()->setValue(12.5);
        fx.view->addKkalHandler();
        QCOMPARE(fx.env.norvel->toastMessage(), QStringLiteral("Добавили 12.5 ккал."));
    }

    void theSubmissionOutlivesTheScreen() {
        Fixture fx;
        fx.fill({"Сырники", 220, 15, 10, 20, 150});
        TraceCapture trace;
        fx.press(fx.view->btn00());
        // From here on fx.view must not be used. Handling the deferred deletes destroys the old
        // screen while its request may still be running, so the reply cannot depend on the screen
        // to be finished and logged.
        fx.env.norvel->navigator()->push<CreateNewProductView>(); // the first screen is dropped
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(trace.contains(QStringLiteral("sendData2Server status 200")));
    }

    // Three ways to fail: an error status, a refused connection and an address no request can be
    // made from. Each is written to the trace and none raises a toast.
    void failuresOnlyReachTheTrace() {
        TestEnv env;
        QNetworkAccessManager network;
        Platform::setNetwork(&network);
        TraceCapture trace;
        const ProductVO p("Сырники", 220, 15, 10, 20, 150, "05.03");
        {
            // Lives only inside this block: leaving it closes the port, while the address in the
            // settings stays and now leads nowhere.
            LoopbackHttp server;
            server.status = 500;
            Settings::SERVER = server.baseUrl() + QStringLiteral("/projects/norvel/");
            CreateNewProductView::sendData2Server(p);
            QTRY_VERIFY(trace.contains(QStringLiteral("sendData2Server status 500")));
        }
        // Nobody listens there any more.
        trace.lines.clear();
        CreateNewProductView::sendData2Server(p);
        QTRY_VERIFY(trace.contains(QStringLiteral("sendData2Server error")));

        trace.lines.clear();
        Settings::SERVER = QStringLiteral("not an address/");
        // Null means no request was started. The trace line is written during the call, so it is
        // checked without waiting.
        QVERIFY(!CreateNewProductView::sendData2Server(p));
        QVERIFY(trace.contains(QStringLiteral("sendData2Server not started")));
        QVERIFY(!env.norvel->toastVisible());
    }

    // An own product is edited in the form and saved in its place; the diary entry made from it stays
    // as it was, and nothing is sent again.
    void anOwnProductIsEditedInPlace() {
        Fixture f;
        f.fill({"Сырники", 220, 15, 10, 20, 150});
        f.press(f.view->btn00());
        f.fill({"Оладьи", 230, 6, 9, 30, 100});
        f.press(f.view->btnOwnList());
        QCOMPARE(f.view->ownList().size(), 2);
        // Counts and diary are taken after both products are in, so a post or an entry caused by
        // the edit would show.
        const int posts = f.network.made;
        const PFCTaskVO diary = Shared::PFCTaskSO();

        // The index is the row in the own list. The form gets the values as entered, 220 and 150
        // g, not the 330 of the diary.
        f.view->editOwn(0);
        QVERIFY(f.view->editing());
        QCOMPARE(f.view->nameProduct(), QStringLiteral("Сырники"));
        QCOMPARE(f.view->myKKal2()->value(), 220.0);
        QCOMPARE(f.view->myWeight()->value(), 150.0);
        f.view->setNameProduct(QStringLiteral("Сырники со сметаной"));
        f.view->myKKal2()->setValue(260);
        f.press(f.view->btnSave());
        QVERIFY(!f.view->editing());
        const QList<ProductVO> own = Shared::addProductSO();
        QCOMPARE(own.size(), 2);
        // Same place, same date and the untouched fields as before; only name and calories are
        // new.
        QVERIFY(same(own[0], ProductVO("Сырники со сметаной", 260, 15, 10, 20, 150, "05.03")));
        QCOMPARE(own[1].name, QStringLiteral("Оладьи"));
        // The row on the screen has to follow the store, or the list would still show the old
        // name.
        QCOMPARE(qobject_cast<ProductRender*>(f.view->ownList()[0])->nLabel(),
                 QStringLiteral("Сырники со сметаной"));
        const PFCTaskVO after = Shared::PFCTaskSO();
        QCOMPARE(after.products.size(), diary.products.size());
        QVERIFY(same(after.products.last(), diary.products.last()));
        QCOMPARE(f.network.made, posts);
        QCOMPARE(f.env.norvel->toastMessage(), CreateNewProductView::OWN_SAVED + "Сырники со сметаной");
    }

    void anEditKeepsNamesUniqueAndNeedsAName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toast");
        QTest::newRow("another's name") << "Оладьи" << CreateNewProductView::OWN_TAKEN;
        QTest::newRow("empty") << ""
                               << "Укажите название продукта";
        QTest::newRow("one space") << " "
                                   << "Укажите название продукта";
    }
    void anEditKeepsNamesUniqueAndNeedsAName() {
        QFETCH(QString, name);
        Fixture f;
        Shared::addProductSO({ProductVO("Сырники", 220, 15, 10, 20, 150, "05.03"),
                              ProductVO("Оладьи", 230, 6, 9, 30, 100, "05.03")});
        // The list was stored behind the screen's back, so created() is run again to load it;
        // editOwn needs the row to exist.
        f.view->created();
        f.view->editOwn(0);
        f.view->setNameProduct(name);
        f.press(f.view->btnSave());
        QFETCH(QString, toast);
        QCOMPARE(f.env.norvel->toastMessage(), toast);
        QVERIFY(f.view->editing()); // still in the form, to be put right
        QCOMPARE(Shared::addProductSO()[0].name, QStringLiteral("Сырники"));
        // Its own name again is no clash.
        f.view->setNameProduct(QStringLiteral("Сырники"));
        // The check for taken names has to leave out the product being edited, otherwise a change
        // of its fat alone would be refused.
        f.view->myFat()->setValue(12);
        f.press(f.view->btnSave());
        QCOMPARE(Shared::addProductSO()[0].fat, 12.0);
    }

    // Removing takes that product out of the own list alone; the diary keeps the entries made from it.
    void anOwnProductIsRemoved() {
        Fixture f;
        f.fill({"Сырники", 220, 15, 10, 20, 150});
        f.press(f.view->btn00());
        // Two products share a name and differ only in their values, so removal by name alone
        // could take the wrong one or both.
        Shared::addProductSO({Shared::addProductSO()[0], ProductVO("Сырники", 1, 1, 1, 1, 1, "05.03"),
                              ProductVO("Оладьи", 230, 6, 9, 30, 100, "05.03")});
        f.view->created();
        f.view->editOwn(1);
        // Left open, the edit would point at a product no longer in the list, and saving it would
        // have no place to go.
        f.view->removeOwn(1); // the one being edited: the edit ends with it
        QVERIFY(!f.view->editing());
        const QList<ProductVO> own = Shared::addProductSO();
        QCOMPARE(own.size(), 2);
        QCOMPARE(own[0].kkal, 220.0); // its namesake stays
        QCOMPARE(own[1].name, QStringLiteral("Оладьи"));
        QCOMPARE(f.view->ownList().size(), 2);
        QCOMPARE(f.env.norvel->toastMessage(), CreateNewProductView::OWN_REMOVED + "Сырники");
        QCOMPARE(Shared::PFCTaskSO().products.size(), 1);
        // The entry keeps its scaled 330, since the diary holds its own copy of the values.
        QCOMPARE(Shared::PFCTaskSO().products[0].kkal, 330.0);
    }

    // The list changed under the screen (another screen, a restore): the product is looked for by what
    // it is, and one that is gone is not brought back.
    void theStoredListMayHaveChangedMeanwhile() {
        Fixture f;
        Shared::addProductSO({ProductVO("Сырники", 220, 15, 10, 20, 150, "05.03"),
                              ProductVO("Оладьи", 230, 6, 9, 30, 100, "05.03")});
        f.view->created();
        f.view->editOwn(1);
        // The argument is built first, so [1] is read from the old list. The first product is
        // swapped while its neighbour is being edited; writing back the list the screen had loaded
        // would bring the old first product back.
        Shared::addProductSO({ProductVO("Каша", 100, 3, 2, 20, 200, "05.03"), Shared::addProductSO()[1]});
        f.view->myKKal2()->setValue(240);
        f.press(f.view->btnSave());
        QCOMPARE(Shared::addProductSO()[1].kkal, 240.0);
        QCOMPARE(Shared::addProductSO()[0].name, QStringLiteral("Каша"));

        f.view->editOwn(0);
        // Whatever stood in the first row is gone and its neighbour has moved up to index 0. A
        // save by index would overwrite that one, so the save has to report the loss instead.
        Shared::addProductSO({Shared::addProductSO()[1]});
        f.press(f.view->btnSave());
        QCOMPARE(f.env.norvel->toastMessage(), CreateNewProductView::OWN_GONE);
        QCOMPARE(Shared::addProductSO().size(), 1);
        QCOMPARE(Shared::addProductSO()[0].name, QStringLiteral("Оладьи"));
        // Unlike a refused name, this ends the edit: there is nothing left in the list to put
        // right.
        QVERIFY(!f.view->editing());
    }
};

// A core application without a GUI is enough here; its event loop is what the network replies
// need.
QTEST_GUILESS_MAIN(tst_CreateNewProductView)
#include "tst_CreateNewProductView.moc"
