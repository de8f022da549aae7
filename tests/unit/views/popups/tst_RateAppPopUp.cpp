/*
 * Checks the popup that asks for a mark from one to five, from its timed appearance to what is
 * left after it closes. Most tests let a fake clock run up to the popup's delay, click stars, tap
 * a button and then look at the tracker events, the opened links, the toast and the stored flag
 * that keeps the popup from coming back. High marks lead to the app store and low ones to a mail.
 * Two further tests check the links themselves: the encoding of the mail link and the change of a
 * store link into a web address for the desktop.
 */
#include "Message.h"
#include "TestEnv.h"
#include "views/Navigator.h"
#include "views/popups/RateAppPopUp.h"
#include "views/ui/ButtonMDDialog.h"

#include <QUrlQuery>
#include <QtTest>

namespace {
// Brings the popup up by the timer, not by a direct call: start the app, set the factory, then let
// the whole delay pass. The factory has to be in place before the clock reaches the delay. popup
// stays null if something else, or nothing, is open. It is a plain pointer, so do not use it after
// a button has closed the popup.
struct Fixture {
    TestEnv env;
    RateAppPopUp* popup = nullptr;
    Fixture() {
        env.start();
        env.norvel->makeRateAppPopUp = [] { return new RateAppPopUp; };
        env.clock.advance(Norvel::RATE_DELAY_MS);
        popup = qobject_cast<RateAppPopUp*>(env.norvel->popup());
    }
    // A tap alone is not enough: the button acts when its animation delay has passed, so the clock
    // is moved on by just that much.
    void press(ButtonMDDialog* b) {
        b->tap(4, 4);
        env.clock.advance(ButtonMDDialog::ANIMATION_DELAY);
    }
    // Each filled star adds one, as true counts as 1.
    int filled() const {
        int n = 0;
        for (int k = 1; k <= 5; ++k)
            n += popup->starFilled(k);
        return n;
    }
    // Without a tracker the list is empty, so callers can compare sizes in either case.
    QList<std::pair<QString, QString>> events() const {
        return env.tracker ? QList<std::pair<QString, QString>>(env.tracker->events.begin(),
                                                                env.tracker->events.end())
                           : QList<std::pair<QString, QString>>{};
    }
};
const QString RATE = QStringLiteral("rate");
} // namespace

class tst_RateAppPopUp : public QObject {
    Q_OBJECT
private slots:
    // The two advances pin the edge: one millisecond before the delay nothing is open, at the
    // delay itself the popup is. It starts with the top mark, so a user who touches no star sends
    // 5.
    void opensAfterFourMinutesWithFiveMarks() {
        TestEnv env;
        env.start();
        env.norvel->makeRateAppPopUp = [] { return new RateAppPopUp; };
        env.clock.advance(Norvel::RATE_DELAY_MS - 1);
        QVERIFY(!env.norvel->popup());
        env.clock.advance(1);
        auto* popup = qobject_cast<RateAppPopUp*>(env.norvel->popup());
        QVERIFY(popup);
        QCOMPARE(popup->rate(), 5);
        QCOMPARE(popup->rateTxt(), QStringLiteral("Отлично"));
        for (int k = 1; k <= 5; ++k)
            QVERIFY(popup->starFilled(k));
    }

    void rate_data() {
        QTest::addColumn<int>("mark");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("store");
        QTest::newRow("1") << 1 << QStringLiteral("Ужасно") << false;
        QTest::newRow("2") << 2 << QStringLiteral("Плохо") << false;
        QTest::newRow("3") << 3 << QStringLiteral("Неплохо") << false;
        // The border between mail and store lies between 3 and 4.
        QTest::newRow("4") << 4 << QStringLiteral("Хорошо") << true;
        QTest::newRow("5") << 5 << QStringLiteral("Отлично") << true;
    }
    void rate() {
        QFETCH(int, mark);
        QFETCH(QString, caption);
        QFETCH(bool, store);
        Fixture f;
        QVERIFY(f.popup);
        f.popup->starClick(mark);
        QCOMPARE(f.popup->rateTxt(), caption);
        QCOMPARE(f.filled(), mark);
        // The count alone would not show which stars are lit; this adds that the chosen star is
        // the last lit one. For mark 5 it also asks for star 6, which has to read as not filled.
        QVERIFY(f.popup->starFilled(mark) && !f.popup->starFilled(mark + 1));
        // The start of the app may have logged events of its own, so only those after this point
        // are compared.
        const int before = f.events().size();
        f.press(f.popup->rateBtn());

        QVERIFY(Shared::RateSO());
        // Exactly one new event is expected, with the mark as text, such as "4".
        QCOMPARE(f.events().mid(before), (QList<std::pair<QString, QString>>{{RATE, QString::number(mark)}}));
        QCOMPARE(f.env.urls.opened.size(), 1);
        const QUrl opened = f.env.urls.opened[0];
        if (store) {
            QCOMPARE(opened, QUrl(Settings::GOOGLE_PLAY_PATH));
            QCOMPARE(opened.scheme(), QStringLiteral("market"));
            QCOMPARE(QUrlQuery(opened).queryItemValue("id"), QStringLiteral("air.norvel.pro"));
            QVERIFY(f.env.norvel->toastMessage() != RateAppPopUp::MAIL_TOAST);
        } else {
            // Marks 1 to 3 open a mail to the feedback address, and a toast asks the user to
            // describe the problems.
            QCOMPARE(opened.scheme(), QStringLiteral("mailto"));
            QCOMPARE(opened.path(), Settings::FEEDBACK_MAIL);
            QCOMPARE(f.env.norvel->toastMessage(),
                     QStringLiteral("Напишите какие есть проблемы с приложением"));
            QVERIFY(f.env.norvel->toastVisible());
            f.env.clock.advance(Message::LONG_MS - 1); // the long toast
            QVERIFY(f.env.norvel->toastVisible());
        }
        QVERIFY(!f.env.norvel->popup());
        // Not again, in this run or the next.
        f.env.reopenStores();
        f.env.norvel->showRateAppPopUp();
        QVERIFY(!f.env.norvel->popup());
    }

    // A star chosen before dismissing is dropped: no event and no link. The flag is stored all the
    // same, so dismissing also ends the asking for good.
    void dismissStoresTheFlagWithoutAnEvent() {
        Fixture f;
        QVERIFY(f.popup);
        f.popup->starClick(2);
        const int before = f.events().size();
        f.press(f.popup->backBtn());
        QVERIFY(!f.env.norvel->popup());
        QVERIFY(Shared::RateSO());
        QCOMPARE(f.events().size(), before);
        QVERIFY(f.env.urls.opened.isEmpty());
        f.env.reopenStores();
        QVERIFY(Shared::RateSO());
    }

    // The back key does what "Не сейчас" does, and nothing to the screens or the app below.
    void backKeyDismissesOnly() {
        Fixture f;
        QVERIFY(f.popup);
        // The counter is static and shared by the whole app. That it is still 1 afterwards shows
        // that the popup used up the key press before the exit logic saw it.
        Norvel::backCounter = 1; // one more press on a main screen would leave the app
        const int depth = f.env.norvel->navigator()->depth();
        const int before = f.events().size();
        f.env.norvel->backKey();
        QVERIFY(!f.env.norvel->popup());
        QVERIFY(Shared::RateSO());
        QCOMPARE(f.env.exits, 0);
        QCOMPARE(Norvel::backCounter, 1);
        QCOMPARE(f.env.norvel->navigator()->depth(), depth);
        QCOMPARE(f.events().size(), before);
    }

    // 0 and 6 are the nearest values outside the range. The earlier mark 2 has to survive both, so
    // they are neither clamped nor taken as a reset.
    void outOfRangeMarksAreIgnored() {
        Fixture f;
        f.popup->starClick(2);
        f.popup->starClick(0);
        f.popup->starClick(6);
        QCOMPARE(f.popup->rate(), 2);
    }

    void mailLinkReadsBack() {
        TestEnv env;
        // The plus sign is there on purpose: it has to reach the wire as it is, neither escaped
        // nor turned into a blank.
        Settings::FEEDBACK_MAIL = QStringLiteral("help+norvel@example.org");
        const QUrl url = RateAppPopUp::feedbackMail();
        const QByteArray wire = url.toEncoded();
        // RFC 6068: ASCII only on the wire, a blank as %20, the address as it is.
        QVERIFY(wire.startsWith("mailto:help+norvel@example.org?subject="));
        QVERIFY(!wire.contains(' '));
        QVERIFY(wire.contains("%20"));
        // The cast is needed where char is signed: there a byte such as 0xD0 is negative and would
        // pass the comparison unnoticed.
        for (char c : wire)
            QVERIFY(uchar(c) < 0x80);
        // Read back as a mail client does: percent-decoding of the value's bytes as UTF-8.
        const QUrl parsed = QUrl::fromEncoded(wire, QUrl::StrictMode);
        QVERIFY(parsed.isValid());
        // FullyEncoded keeps the percent signs, so the next line decodes the value exactly once,
        // from bytes to UTF-8.
        const QByteArray value = parsed.query(QUrl::FullyEncoded).toLatin1().mid(int(strlen("subject=")));
        QCOMPARE(QString::fromUtf8(QByteArray::fromPercentEncoding(value)), RateAppPopUp::MAIL_SUBJECT);
        QCOMPARE(RateAppPopUp::MAIL_SUBJECT, QStringLiteral("Отзыв по приложению Norvel PRO"));
    }

    void desktopOpensTheStoresWebPage_data() {
        QTest::addColumn<QUrl>("link");
        QTest::addColumn<QUrl>("opened");
        const QString page = QStringLiteral("https://store.example/details?id=");
        QTest::newRow("store link") << QUrl("market://details?id=air.norvel.pro")
                                    << QUrl(page + QStringLiteral("air.norvel.pro"));
        QTest::newRow("mail stays") << QUrl("mailto:a@b.example?subject=x")
                                    << QUrl("mailto:a@b.example?subject=x");
        QTest::newRow("web stays") << QUrl("https://a.example/") << QUrl("https://a.example/");
        QTest::newRow("store link without id") << QUrl("market://search?q=x") << QUrl("market://search?q=x");
        // The escape has to stay: a decoded & would end the parameter, and the page would be asked
        // for "a" instead of "a&b".
        QTest::newRow("id escaped") << QUrl("market://details?id=a%26b")
                                    << QUrl(page + QStringLiteral("a%26b"));
    }
    // Only a market link that carries an id is rewritten, by putting the id behind the given page
    // address. The other links come back unchanged.
    void desktopOpensTheStoresWebPage() {
        QFETCH(QUrl, link);
        QFETCH(QUrl, opened);
        QCOMPARE(DesktopUrlOpener::forDesktop(link, QStringLiteral("https://store.example/details?id=")),
                 opened);
    }
};

QTEST_GUILESS_MAIN(tst_RateAppPopUp)
#include "tst_RateAppPopUp.moc"
