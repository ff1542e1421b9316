#include "connectors/woocommerce/WooCommerceSource.h"
#include "square/FuzzBodies.h"
#include "support/TestHttp.h"

#include <QTest>

namespace {

const QString refused = QStringLiteral("Use your shop's https address, e.g. https://shop.example.com");
const QUuid account = QUuid::createUuid();
const QDateTime since(QDate(2026, 12, 5), QTime(6, 56, 57), Qt::UTC);

Extra shopExtra(const QString &site = QStringLiteral("https://shop.example.com"))
{
    return {{QStringLiteral("site"), site}, {QStringLiteral("consumerKey"), QStringLiteral("ck_1234")}};
}

const QByteArray orders = R"([
  {"id":727,"status":"processing","currency":"USD","date_created":"2026-12-05T13:28:02",
   "date_created_gmt":"2026-12-05T11:28:02","total":"29.35",
   "line_items":[{"id":315,"name":"Woo Single #1","quantity":2},{"id":316,"name":"Ship Your Idea"},{"id":317,"name":"Hoodie"}]},
  {"id":726,"status":"completed","currency":"EUR","date_created_gmt":"2026-12-05T11:00:00","total":"10.00",
   "line_items":[{"name":"Beanie"}]},
  {"id":725,"status":"on-hold","date_created_gmt":"2026-12-05T10:00:00","total":"5",
   "line_items":[]},
  {"id":724,"status":"failed","currency":"JPY","total":"1200","line_items":[{"name":"Cap"},{"name":"Scarf"}]},
  {"id":723,"status":"pending","total":"1.00"},
  {"id":722,"status":"cancelled","total":"1.00"},
  {"id":721,"status":"refunded","total":"1.00"},
  {"id":"720","status":"completed","total":"1.00"},
  {"id":719.5,"status":"completed","total":"1.00"},
  {"id":718,"status":"Completed","total":"1.00"},
  {"id":717,"status":"completed","total":"free","date_created_gmt":"2026-12-05T09:00:00"}
])";

}

class TestWooCommerce : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void siteAddress_data();
    void siteAddress();
    void verifyChecksKeysThenNamesTheShop_data();
    void verifyChecksKeysThenNamesTheShop();
    void verifyRefusesBeforeAnyRequest();
    void fetchReadsReportedOrders();
    void fetchNonListAndSubfolderShop();
    void fuzzedAnswersNeverCrash();
};

void TestWooCommerce::siteAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("site"); // empty: refused
    QTest::newRow("bare host with slash") << " shop.example.com/ " << "https://shop.example.com";
    QTest::newRow("https kept") << "https://shop.example.com" << "https://shop.example.com";
    QTest::newRow("subfolder install") << "https://example.com/store/" << "https://example.com/store";
    QTest::newRow("port") << "shop.example.com:8443" << "https://shop.example.com:8443";
    QTest::newRow("host starting with http") << "httpshop.example.com" << "https://httpshop.example.com";
    QTest::newRow("upper-case scheme") << "HTTPS://Shop.example.com" << "HTTPS://Shop.example.com";
    QTest::newRow("http refused") << "http://shop.example.com" << "";
    QTest::newRow("upper-case http refused") << "HTTP://shop.example.com" << "";
    QTest::newRow("half a scheme") << "https:/shop.example.com" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("other scheme") << "ftp://shop.example.com" << "";
    QTest::newRow("scheme-like user info") << "mailto:me@shop.example.com" << "";
    QTest::newRow("user info") << "https://evil.example@shop.example.com" << "";
    QTest::newRow("query") << "https://shop.example.com?x=1" << "";
    QTest::newRow("fragment") << "https://shop.example.com#top" << "";
    QTest::newRow("space in host") << "https://shop example.com" << "";
}

void TestWooCommerce::siteAddress()
{
    QFETCH(QString, typed);
    QFETCH(QString, site);
    const Extra extra{{QStringLiteral("site"), typed}};
    QString got;
    try {
        got = WooCommerceSource::site(extra);
    } catch (const SourceError &e) {
        QCOMPARE(e.message(), refused);
    }
    QCOMPARE(got, site);
    const auto link = WooCommerceSource::dashboard(extra);
    QCOMPARE(link.has_value(), !site.isEmpty());
    if (link)
        QCOMPARE(*link, QUrl(site + "/wp-admin/admin.php?page=wc-orders"));
}

void TestWooCommerce::verifyChecksKeysThenNamesTheShop_data()
{
    QTest::addColumn<ScriptedResponse>("index");
    QTest::addColumn<QString>("label");
    QTest::newRow("named site") << ScriptedResponse::json(R"({"name":"Acme Supplies","url":"https://shop.example.com"})")
                                << "Acme Supplies";
    QTest::newRow("empty name") << ScriptedResponse::json(R"({"name":""})") << "shop.example.com";
    QTest::newRow("private index") << ScriptedResponse::json(R"({"code":"rest_forbidden","message":"Sorry."})", 401)
                                   << "shop.example.com";
    QTest::newRow("html index") << ScriptedResponse::json("<html></html>") << "shop.example.com";
}

void TestWooCommerce::verifyChecksKeysThenNamesTheShop()
{
    QFETCH(ScriptedResponse, index);
    QFETCH(QString, label);
    TestHttp t;
    t.server.on("GET", "/wp-json/wc/v3/orders", ScriptedResponse::json("[]"));
    t.server.on("GET", "/wp-json/", index);
    QCOMPARE(runTask(WooCommerceSource::verify(t.context(), "cs_secret", shopExtra("shop.example.com/"))), label);

    const auto &rs = t.server.requests();
    QCOMPARE(rs.size(), 2);
    QCOMPARE(rs[0].path, "/wp-json/wc/v3/orders");
    QCOMPARE(rs[0].host(), "shop.example.com");
    QCOMPARE(rs[0].queryValue("per_page"), "1");
    // base64("ck_1234:cs_secret")
    QCOMPARE(rs[0].header("Authorization"), "Basic Y2tfMTIzNDpjc19zZWNyZXQ=");
    QCOMPARE(rs[1].path, "/wp-json/");
    QCOMPARE(rs[1].host(), "shop.example.com");
    QVERIFY(!rs[1].hasHeader("Authorization"));
}

void TestWooCommerce::verifyRefusesBeforeAnyRequest()
{
    TestHttp t;
    t.server.on("GET", "/wp-json/wc/v3/orders", ScriptedResponse::json(R"({"code":"woocommerce_rest_cannot_view","message":"Sorry, you cannot list resources."})", 401));
    Extra noKey = shopExtra();
    noKey.remove("consumerKey");
    QCOMPARE(failureOf(WooCommerceSource::verify(t.context(), "cs", noKey)), "Paste the consumer key too");
    QCOMPARE(failureOf(WooCommerceSource::verify(t.context(), "cs", shopExtra("http://shop.example.com"))), refused);
    QCOMPARE(failureOf(WooCommerceSource::fetch(t.context(), "cs", shopExtra("http://shop.example.com"), account, since)),
             refused);
    QVERIFY(t.server.requests().isEmpty());

    // Wrong keys: the shop's own sentence, and no label look-up.
    QCOMPARE(failureOf(WooCommerceSource::verify(t.context(), "cs", shopExtra())),
             "WooCommerce: Sorry, you cannot list resources.");
    QCOMPARE(t.server.requests().size(), 1);
}

void TestWooCommerce::fetchReadsReportedOrders()
{
    TestHttp t;
    t.server.on("GET", "/wp-json/wc/v3/orders", ScriptedResponse::json(orders));
    const auto events = runTask(WooCommerceSource::fetch(t.context(), "cs", shopExtra(), account, since));

    const auto utc = [](int h, int m, int s = 0) { return QDateTime(QDate(2026, 12, 5), QTime(h, m, s), Qt::UTC); };
    const auto money = [](const char *amount, const char *currency) {
        return Money::fromDecimal(QString::fromLatin1(amount), QString::fromLatin1(currency));
    };
    using K = SaleEvent::Kind;
    const QList<SaleEvent> want{
        {"727", account, Platform::WooCommerce, K::Sale, "Woo Single #1 + 2 more", money("29.35", "USD"), utc(11, 28, 2)},
        {"726", account, Platform::WooCommerce, K::Sale, "Beanie", money("10.00", "EUR"), utc(11, 0)},
        {"725", account, Platform::WooCommerce, K::Sale, "Order #725", money("5", "USD"), utc(10, 0)},
        // No creation date: dated at the time of the fetch.
        {"724", account, Platform::WooCommerce, K::Failed, "Cap + 1 more", money("1200", "JPY"), t.clock.now()},
        {"717", account, Platform::WooCommerce, K::Sale, "Order #717", std::nullopt, utc(9, 0)},
    };
    QCOMPARE(events, want);
    QCOMPARE(events[3].amount->minor, 1200);

    const RecordedRequest &r = t.server.requests().first();
    QCOMPARE(r.host(), "shop.example.com");
    const QList<std::pair<QString, QString>> query{{"after", "2026-12-05T06:56:57"}, {"dates_are_gmt", "true"},
                                                   {"per_page", "50"}, {"orderby", "date"}, {"order", "desc"}};
    QCOMPARE(r.query, query);
}

void TestWooCommerce::fetchNonListAndSubfolderShop()
{
    TestHttp t;
    t.server.on("GET", "/wp-json/wc/v3/orders", ScriptedResponse::json(R"({"orders":[{"id":1,"status":"completed"}]})"));
    QVERIFY(runTask(WooCommerceSource::fetch(t.context(), "cs", shopExtra(), account, since)).isEmpty());
    // A subfolder install keeps its folder in front of the API path.
    t.server.reset();
    t.server.on("GET", "/store/wp-json/wc/v3/orders", ScriptedResponse::json("[]"));
    runTask(WooCommerceSource::fetch(t.context(), "cs", shopExtra("example.com/store"), account, since));
    QCOMPARE(t.server.requests()[0].host(), "example.com");
    QCOMPARE(t.server.requests()[0].path, "/store/wp-json/wc/v3/orders");
}

void TestWooCommerce::fuzzedAnswersNeverCrash()
{
    TestHttp t;
    FuzzBodies bodies(orders, 4242);
    t.server.handle([&](const RecordedRequest &) { return bodies.next(); });
    int succeeded = 0;
    for (int i = 0; i < 300; ++i) {
        try {
            for (const SaleEvent &e : runTask(WooCommerceSource::fetch(t.context(), "cs", shopExtra(), account, since))) {
                QVERIFY(!e.id.isEmpty() && e.at.isValid() && !e.title.isEmpty());
                QCOMPARE(e.account, account);
            }
            ++succeeded;
        } catch (const Failure &) {
        }
    }
    QVERIFY2(succeeded > 50, qPrintable(QString::number(succeeded)));
}

QTEST_GUILESS_MAIN(TestWooCommerce)
#include "tst_woocommerce.moc"
