// The engine interface on the SQLite engine (real temporary directories), the
// choice of engine by location, and the field rules shared by the cursor and
// the import.

#include "store/Catalogue.h"
#include "store/Database.h"
#include "store/Engine.h"
#include "store/Errors.h"
#include "store/FieldRules.h"
#include "store/SortKey.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace yb;

namespace {

const TableDef& cosmetic() { return *findTable(QStringLiteral("Cosmetic.DB")); }
const TableDef& producto() { return *findTable(QStringLiteral("Producto.db")); }

int col(const TableDef& t, const char* name) { return int(t.field(QString::fromUtf8(name)) - t.fields.constData()); }

QStringList names(const QList<StoredRecord>& rows)
{
    QStringList out;
    for (const StoredRecord& r : rows)
        out << r.values.value(0).toString();
    return out;
}

QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Error& e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

int opened = 0;
std::unique_ptr<Engine> fakeServer(const QString&)
{
    ++opened;
    return openEngine(QDir::tempPath());
}

} // namespace

class TestEngine : public QObject {
    Q_OBJECT

    QTemporaryDir tmp_;
    QString dir_;
    std::unique_ptr<Engine> engine_;

    WriteResult insertCosmetic(EngineTable& t, const QString& name)
    {
        return t.insert({col(cosmetic(), "Producto Cosmetico")}, {name}, sortKey(name));
    }

private slots:
    void init()
    {
        static int n = 0;
        dir_ = tmp_.filePath(QStringLiteral("db%1").arg(++n));
        engine_ = Database::open(dir_);
        QVERIFY(!engine_->exists());
        engine_->createTables();
        QVERIFY(engine_->exists());
        for (const TableDef& t : tables())
            QVERIFY2(engine_->hasTable(t), qPrintable(t.fileName));
        QVERIFY(engine_->check().isEmpty());
    }

    // Reading by place in both directions and both orders, with a limit.
    void readsByPlaceInKeyAndTableOrder()
    {
        auto t = engine_->openTable(cosmetic());
        QVERIFY(t->isEmpty());
        for (const char* n : {"Ñame", "aloe", "Árnica", "Nabo", "Zinc", "aloe"})
            QCOMPARE(insertCosmetic(*t, QString::fromUtf8(n)).outcome, WriteResult::Written);
        QCOMPARE(t->count(), 6);
        QVERIFY(!t->isEmpty());
        const Columns c{col(cosmetic(), "Producto Cosmetico")};

        const auto all = t->read(c, RecordOrder::Key, {}, true, 100);
        QCOMPARE(names(all),
                 QStringList({QStringLiteral("aloe"), QStringLiteral("aloe"), QStringLiteral("Árnica"),
                              QStringLiteral("Nabo"), QStringLiteral("Ñame"), QStringLiteral("Zinc")}));
        // Equal keys in the order of their ids.
        QVERIFY(all[0].id < all[1].id);
        // From a place, forward and backward, limited.
        QCOMPARE(names(t->read(c, RecordOrder::Key, all[1].place(), true, 2)),
                 QStringList({QStringLiteral("Árnica"), QStringLiteral("Nabo")}));
        QCOMPARE(names(t->read(c, RecordOrder::Key, all[3].place(), false, 10)),
                 QStringList({QStringLiteral("Árnica"), QStringLiteral("aloe"), QStringLiteral("aloe")}));
        QCOMPARE(names(t->read(c, RecordOrder::Key, {}, false, 1)), QStringList({QStringLiteral("Zinc")}));
        QVERIFY(t->read(c, RecordOrder::Key, all[5].place(), true, 5).isEmpty());
        // Table order is the order of insertion.
        QCOMPARE(names(t->read(c, RecordOrder::Table, {}, true, 3)),
                 QStringList({QStringLiteral("Ñame"), QStringLiteral("aloe"), QStringLiteral("Árnica")}));
        QCOMPARE(names(t->read(c, RecordOrder::Table, {}, false, 1)), QStringList({QStringLiteral("aloe")}));

        const auto one = t->readById(c, all[2].id);
        QVERIFY(one);
        QCOMPARE(one->values.value(0).toString(), QStringLiteral("Árnica"));
        QCOMPARE(one->revision, 1);
        QCOMPARE(one->sortKey, sortKey(QStringLiteral("Árnica")));
        QVERIFY(!t->readById(c, 999));
    }

    // Finding by key range (prefix, any accent or case) and by equal values, empty included.
    void findsByKeyRangeAndEqualValues()
    {
        auto t = engine_->openTable(producto());
        const Columns c{col(producto(), "Codigo"), col(producto(), "Descripcion"), col(producto(), "Precio")};
        QCOMPARE(t->insert(c, {1, QStringLiteral("Tila"), 100}, {}).outcome, WriteResult::Written);
        QCOMPARE(t->insert(c, {2, QStringLiteral("Malva"), 100}, {}).outcome, WriteResult::Written);
        QCOMPARE(t->insert(c, {3, QStringLiteral("Poleo"), 250}, {}).outcome, WriteResult::Written);
        RecordFilter byPrice;
        byPrice.equals << RecordFilter::Equal{c[2], qint64(100)};
        QStringList found;
        t->find({c[1]}, byPrice, RecordOrder::Table, [&](const StoredRecord& r) {
            found << r.values[0].toString();
            return true;
        });
        QCOMPARE(found, QStringList({QStringLiteral("Tila"), QStringLiteral("Malva")}));
        // The visitor stops the search.
        int visited = 0;
        t->find({}, byPrice, RecordOrder::Table, [&](const StoredRecord&) { return ++visited < 1; });
        QCOMPARE(visited, 1);

        auto k = engine_->openTable(cosmetic());
        for (const char* n : {"Árnica", "arroz", "Aloe", "Bálsamo"})
            insertCosmetic(*k, QString::fromUtf8(n));
        const int memo = col(cosmetic(), "Indicaciones");
        RecordFilter prefix;
        prefix.hasKeyRange = true;
        prefix.keyLo = sortKeyPrefix(QStringLiteral("AR"));
        prefix.keyHi = prefix.keyLo + QByteArray(1, char(0xFF));
        QStringList keys;
        k->find({col(cosmetic(), "Producto Cosmetico")}, prefix, RecordOrder::Key, [&](const StoredRecord& r) {
            keys << r.values[0].toString();
            return true;
        });
        QCOMPARE(keys, QStringList({QStringLiteral("Árnica"), QStringLiteral("arroz")}));
        RecordFilter exact;
        exact.hasKeyRange = exact.keyEquals = true;
        exact.keyLo = sortKey(QStringLiteral("Aloe"));
        exact.equals << RecordFilter::Equal{memo, QVariant()}; // an empty field
        int n = 0;
        k->find({}, exact, RecordOrder::Key, [&](const StoredRecord&) {
            ++n;
            return true;
        });
        QCOMPARE(n, 1);
    }

    // An update is refused over a newer revision or a deleted record; a unique
    // index refuses a repeated value and names its field.
    void guardsUpdatesByRevision()
    {
        auto a = engine_->openTable(producto());
        auto b = engine_->openTable(producto()); // another till
        const Columns c{col(producto(), "Codigo"), col(producto(), "Descripcion"), col(producto(), "Precio")};
        const WriteResult w = a->insert(c, {7, QStringLiteral("Manzanilla"), 150}, {});
        QCOMPARE(w.outcome, WriteResult::Written);
        QCOMPARE(w.revision, 1);
        const WriteResult u = b->update(w.id, 1, {c[2]}, {175}, std::nullopt);
        QCOMPARE(u.outcome, WriteResult::Written);
        QCOMPARE(u.revision, 2);
        QCOMPARE(a->update(w.id, 1, {c[2]}, {160}, std::nullopt).outcome, WriteResult::Changed);
        QCOMPARE(a->readById({c[2], c[1]}, w.id)->values, QVariantList({175, QStringLiteral("Manzanilla")}));

        const WriteResult d = a->insert(c, {7, QStringLiteral("Otra"), 1}, {});
        QCOMPARE(d.outcome, WriteResult::DuplicateKey);
        QCOMPARE(d.field, QStringLiteral("Codigo"));
        QCOMPARE(a->count(), 1);

        QVERIFY(b->remove(w.id));
        QVERIFY(!b->remove(w.id));
        QCOMPARE(a->update(w.id, 2, {c[2]}, {1}, std::nullopt).outcome, WriteResult::Deleted);
    }

    // The transaction guard: undone unless committed.
    void transactionGuardRollsBack()
    {
        auto t = engine_->openTable(cosmetic());
        {
            Transaction tx(*t);
            insertCosmetic(*t, QStringLiteral("Gel"));
            insertCosmetic(*t, QStringLiteral("Jabón"));
            QCOMPARE(t->count(), 2);
        }
        QCOMPARE(t->count(), 0);
        {
            Transaction tx(*t);
            insertCosmetic(*t, QStringLiteral("Gel"));
            tx.commit();
        }
        QCOMPARE(engine_->openTable(cosmetic(), true)->count(), 1);
    }

    // A bulk insert writes in batches, names a refused record by its tag even
    // in the middle of a batch, and then leaves nothing; keys of the records
    // there before are told apart from those of the bulk.
    void bulkInsertIsAllOrNothing()
    {
        const TableDef& p = producto();
        auto t = engine_->openTable(p);
        const Columns c{col(p, "Codigo"), col(p, "Descripcion"), col(p, "Precio")};
        QCOMPARE(t->insert(c, {5000, QStringLiteral("Previo"), 1}, {}).outcome, WriteResult::Written);
        auto record = [&](qint64 code) {
            QVariantList r(p.fields.size());
            r[c[0]] = code;
            r[c[1]] = QByteArray("Producto"); // UTF-8 bytes are accepted as text
            r[c[2]] = qint64(10);
            return r;
        };
        {
            auto bulk = t->bulkInsert(false);
            try {
                for (qint64 i = 1; i <= 200; ++i)
                    bulk->add(record(i == 150 ? 5000 : i), {}, i);
                bulk->commit();
                QFAIL("the repeated code was accepted");
            } catch (const BulkRefusal& r) {
                QCOMPARE(r.tag(), 150);
                QCOMPARE(r.field(), QStringLiteral("Codigo"));
                QCOMPARE(r.value().toLongLong(), 5000);
            }
        }
        QCOMPARE(t->count(), 1);
        {
            auto bulk = t->bulkInsert(false);
            for (qint64 i = 1; i <= 130; ++i)
                bulk->add(record(i), {}, i);
            QCOMPARE(bulk->commit(), 130);
        }
        QCOMPARE(t->count(), 131);
        auto r = t->readById(c, t->read({}, RecordOrder::Table, {}, false, 1).first().id);
        QCOMPARE(r->values, QVariantList({130, QStringLiteral("Producto"), 10}));

        auto k = engine_->openTable(cosmetic());
        insertCosmetic(*k, QStringLiteral("Aloe"));
        {
            auto bulk = k->bulkInsert(false);
            QVERIFY(bulk->keyExistedBefore(sortKey(QStringLiteral("Aloe"))));
            QVERIFY(!bulk->keyExistedBefore(sortKey(QStringLiteral("Zinc"))));
            QVariantList v(cosmetic().fields.size());
            v[col(cosmetic(), "Producto Cosmetico")] = QStringLiteral("Zinc");
            bulk->add(v, sortKey(QStringLiteral("Zinc")), 1);
            bulk->flush();
            QVERIFY(!bulk->keyExistedBefore(sortKey(QStringLiteral("Zinc"))));
            // Not committed: undone.
        }
        QCOMPARE(k->count(), 1);
        {
            auto bulk = k->bulkInsert(true);
            QVariantList v(cosmetic().fields.size());
            v[col(cosmetic(), "Producto Cosmetico")] = QStringLiteral("Zinc");
            bulk->add(v, sortKey(QStringLiteral("Zinc")), 1);
            QCOMPARE(bulk->commit(), 1);
        }
        QCOMPARE(names(k->read({col(cosmetic(), "Producto Cosmetico")}, RecordOrder::Key, {}, true, 9)),
                 QStringList({QStringLiteral("Zinc")}));
        QVERIFY(engine_->check().isEmpty());
    }

    // The engine is chosen by the location; a server location without its
    // engine built in is a clear error that does not show the password.
    void choosesTheEngineByLocation()
    {
        QVERIFY(isServerLocation(QStringLiteral("postgresql://caja@servidor/yerbalis")));
        QVERIFY(isServerLocation(QStringLiteral("POSTGRES://servidor/yerbalis")));
        QVERIFY(!isServerLocation(QStringLiteral("/srv/postgresql/yerbalis")));
        QCOMPARE(Database::open(dir_)->name(), QStringLiteral("SQLite"));
        registerServerEngine(QStringLiteral("postgresql"), nullptr);
        const QString e = errorOf([] { openEngine(QStringLiteral("postgresql://caja:secreto@servidor/yerbalis")); });
        QVERIFY2(e.contains(QStringLiteral("no engine for postgresql://")) &&
                     e.contains(QStringLiteral("servidor/yerbalis")),
                 qPrintable(e));
        QVERIFY(!e.contains(QStringLiteral("secreto")));
        registerServerEngine(QStringLiteral("postgres"), &fakeServer);
        openEngine(QStringLiteral("postgres://servidor/yerbalis"));
        QCOMPARE(opened, 1);
        QVERIFY(!errorOf([] { openEngine(QStringLiteral("postgresql://servidor/yerbalis")); }).isEmpty());
        registerServerEngine(QStringLiteral("postgres"), nullptr);
    }

    void databaseLocationFromTheEnvironment()
    {
        qputenv("YERBALIS_DATA_DIR", "/tmp/yerbalis-datos");
        qunsetenv("YERBALIS_DATABASE");
        QCOMPARE(Database::defaultLocation(), QStringLiteral("/tmp/yerbalis-datos"));
        qputenv("YERBALIS_DATABASE", "postgresql://servidor/yerbalis");
        QCOMPARE(Database::defaultLocation(), QStringLiteral("postgresql://servidor/yerbalis"));
        QCOMPARE(Database::defaultDirectory(), QStringLiteral("/tmp/yerbalis-datos"));
        QVERIFY(!Database::prepare(QStringLiteral("postgresql://servidor/yerbalis"))); // creates nothing
        qunsetenv("YERBALIS_DATABASE");
        qunsetenv("YERBALIS_DATA_DIR");
    }

    // The rules of values set at a cursor: texts cut, ranges with their messages.
    void enteredValuesFollowTheFieldRules()
    {
        const FieldDef text{QStringLiteral("Descripcion"), FieldType::Text, 5, true};
        QCOMPARE(enteredValue(text, QStringLiteral("Manzanilla")), QVariant(QStringLiteral("Manza")));
        QVERIFY(enteredValue(text, QString()).isNull());
        const FieldDef small{QStringLiteral("Caja"), FieldType::SmallInt, 0, false};
        QCOMPARE(enteredValue(small, QStringLiteral("32767")), QVariant(32767));
        QCOMPARE(errorOf([&] { enteredValue(small, qint64(40000)); }),
                 QStringLiteral("40000 is not a valid value for field 'Caja'. The allowed range is -32768 to 32767"));
        QCOMPARE(errorOf([&] { enteredValue(small, QStringLiteral("12a")); }),
                 QStringLiteral("'12a' is not a valid integer value for field 'Caja'"));
        const FieldDef when{QStringLiteral("Fecha"), FieldType::DateTime, 0, false};
        QCOMPARE(enteredValue(when, QDate(2026, 12, 9)), QVariant(QDateTime(QDate(2026, 12, 9), QTime(0, 0))));
        QCOMPARE(errorOf([&] { enteredValue(when, QStringLiteral("mañana")); }),
                 QStringLiteral("'mañana' is not a valid date and time"));
    }

    // The rules of values read from a file: texts refused, not cut.
    void importedValuesFollowTheFieldRules()
    {
        auto problem = [](const FieldDef& f, const char* v) {
            try {
                importedValue(f, v, QStringLiteral("HINT"));
            } catch (const ImportProblem& p) {
                return p.problem;
            }
            return QString();
        };
        const FieldDef text{QStringLiteral("Descripcion"), FieldType::Text, 5, true};
        QCOMPARE(importedValue(text, "Ñandú", {}), QVariant(QByteArray("Ñandú")));
        QCOMPARE(problem(text, "Manzanilla"),
                 QStringLiteral("the text has 10 characters, more than the 5 the field holds"));
        QCOMPARE(problem(text, ""), QStringLiteral("the field must have a value"));
        QCOMPARE(problem(text, "\xC3"), QStringLiteral("the text is not valid UTF-8; HINT"));
        const FieldDef small{QStringLiteral("Caja"), FieldType::SmallInt, 0, false};
        QCOMPARE(problem(small, "-32769"), QStringLiteral("-32769 is out of the allowed range -32768 to 32767"));
        QCOMPARE(importedValue(small, "-32768", {}), QVariant(qint64(-32768)));
        const FieldDef when{QStringLiteral("Fecha"), FieldType::DateTime, 0, false};
        QCOMPARE(importedValue(when, "2026-02-28 10:30", {}), QVariant(QDateTime(QDate(2026, 2, 28), QTime(10, 30))));
        QCOMPARE(problem(when, "2026-02-30"),
                 QStringLiteral("'2026-02-30' is not a date and time (write it as YYYY-MM-DD HH:MM:SS)"));
        QVERIFY(importedValue(when, "", {}).isNull());
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
