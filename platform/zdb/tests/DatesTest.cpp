// Dates as the server means them: written into DATE columns, met by text, read and written by
// the format models, and the date functions. Each row carries the server's answer.
#include <gtest/gtest.h>

#include "ScalarCase.h"
#include "zdb/Connection.h"
#include "zdb/Erp.h"

namespace {

using zdbtest::check;
using Case = zdbtest::ScalarCase;

// "This year" and "this month" are the session's: its clock is set to noon of 15/06/2026, far
// from any midnight or New Year, with the machine's clock read once.
void pinClock(zdb::Connection& c) {
  c.setClockOffset(
      QDateTime::currentDateTime().secsTo(QDateTime(QDate(2026, 6, 15), QTime(12, 0))));
}

TEST(Dates, ADateMetByTextIsTheSessionsText) {
  auto c = zdb::erp::openMemory("ana");
  c->execute(
      "insert into zelta.clausula_in (chave, data, caracter) values (1, to_date('31/01/2026 "
      "10:30', 'dd/mm/yyyy hh24:mi'), '2026-01-31 10:30:00')");
  const char* const from = " from zelta.clausula_in";
  const Case cases[] = {
      {"select data || ''", "31/01/2026"},
      {"select 'Em ' || data || '.'", "Em 31/01/2026."},
      {"select length(data)", qlonglong(10)},
      {"select substr(data, 1, 2)", "31"},
      {"select instr(data, '/01/')", qlonglong(3)},
      {"select upper(add_months(data, 1))", "28/02/2026"},
      {"select lpad(trunc(data), 12, '*')", "**31/01/2026"},
      {"select (data + 1) || ''", "01/02/2026"},
      {"select nvl(data, sysdate) || ''", "31/01/2026"},
      {"select (case when chave = 1 then data end) || ''", "31/01/2026"},
      // Compared with a text, a date reads it by the session's format, also beside a ||.
      {"select case when data < '01/01/2030' then 'y' else 'n' end || 'x'", "yx"},
      {"select 'Em ' || case when data > '31/01/2026' then 'dia' end", "Em dia"},
      // After a date, GREATEST and LEAST read the texts as dates.
      {"select greatest(data, '01/02/2026')", "2026-02-01 00:00:00"},
      {"select least(data, '01/02/2026', '31/01/2026 08:00')", "2026-01-31 08:00:00"},
      // Where no date is met by text, text stays text and numbers numbers.
      {"select caracter || ''", "2026-01-31 10:30:00"},
      {"select to_char(data, 'yyyy-mm-dd') || ''", "2026-01-31"},
      {"select '2026-01-31' || ''", "2026-01-31"},
      {"select (data - data) || ''", "0"},
      {"select chave || ''", "1"},
      {"select length(caracter)", qlonglong(19)},
      // A date alone, compared or sorted keeps the engine's form.
      {"select data", "2026-01-31 10:30:00"},
  };
  for (const Case& k : cases)
    check(*c, {qPrintable(QString::fromLatin1(k.sql) + from), k.expected, k.code});
  const Case matches[] = {
      {"data like '%/01/2026'", qlonglong(1)},
      {"data not like '31/%'", qlonglong(0)},
      {"data like '2026%'", qlonglong(0)},
      {"caracter like '2026%'", qlonglong(1)},
      {"data = '31/01/2026 10:30'", qlonglong(1)},
      {"data || 'x' like '31%x'", qlonglong(1)},
      {"data < '01/01/2030' and caracter || '' like '2026%'", qlonglong(1)},
      {"data between '01/01/2026' and '01/02/2026' and chave || '' = '1'", qlonglong(1)},
  };
  for (const Case& k : matches)
    check(*c, {qPrintable(QStringLiteral("select count(*) from zelta.clausula_in where ") +
                          QString::fromLatin1(k.sql)),
               k.expected});
  // Comparisons and ordering of dates are left as they were, so their indexes serve them.
  const QString criterion = c->translate(
      "select * from zelta_ven.pedido where data_faturamento between :a and :b order by "
      "data_faturamento");
  EXPECT_FALSE(criterion.contains("zdb_date_text")) << criterion.toStdString();
}

TEST(Dates, ToDateFillsWhatTheModelLeavesOutAndReadsAsTheServerDoes) {
  auto c = zdb::erp::openMemory("ana");
  pinClock(*c);
  const Case cases[] = {
      {"to_date('20/03', 'DD/MM')", "2026-03-20 00:00:00"},
      {"to_date('10:30', 'HH24:MI')", "2026-06-01 10:30:00"},
      {"to_date('2025', 'YYYY')", "2025-06-01 00:00:00"},
      {"to_date('15/03/2026', 'dd/mm/yyyy hh24:mi')", "2026-03-15 00:00:00"},
      {"to_date('15/06/2026', 'DD/MM/RR')", "2026-06-15 00:00:00"},
      {"to_date('15/06/26', 'DD/MM/RR')", "2026-06-15 00:00:00"},
      {"to_date('15/06/75', 'DD/MM/RR')", "1975-06-15 00:00:00"},
      {"to_date('15/06/49', 'DD/MM/RR')", "2049-06-15 00:00:00"},
      {"to_date('15/06/75', 'DD/MM/YY')", "2075-06-15 00:00:00"},
      {"to_date('15/06/1975', 'DD/MM/YY')", "1975-06-15 00:00:00"},
      {"to_date('15/FEV/2026', 'DD/MM/YYYY')", "2026-02-15 00:00:00"},
      {"to_date('15/fevereiro/2026', 'DD/MM/YYYY')", "2026-02-15 00:00:00"},
      {"to_date('15-mar-2026', 'DD-MON-YYYY')", "2026-03-15 00:00:00"},
      {"to_date('15 Março 2026', 'DD MONTH YYYY')", "2026-03-15 00:00:00"},
      {"to_date('15032026', 'DDMMYYYY')", "2026-03-15 00:00:00"},
      {"to_date('01:10 PM', 'HH:MI AM')", "2026-06-01 13:10:00"},
      {"to_date('12:10 AM', 'HH12:MI PM')", "2026-06-01 00:10:00"},
      {"to_date('166 2026', 'DDD YYYY')", "2026-06-15 00:00:00"},
      {"to_date('13:00', 'HH:MI')", {}, 1849},
      {"to_date('00:10', 'HH12:MI')", {}, 1849},
      {"to_date('25:00', 'HH24:MI')", {}, 1850},
      {"to_date('31/02/2026', 'DD/MM/YYYY')", {}, 1839},
      {"to_date('00/02/2026', 'DD/MM/YYYY')", {}, 1847},
      {"to_date('15/XYZ/2026', 'DD/MM/YYYY')", {}, 1843},
      {"to_date('15/03', 'DD/MM/YYYY')", {}, 1840},
      {"to_date('15/03/0000', 'DD/MM/YYYY')", {}, 1841},
      {"to_date('367 2026', 'DDD YYYY')", {}, 1848},
  };
  for (const Case& k : cases)
    check(*c, {qPrintable(QStringLiteral("select %1 from dual").arg(QString::fromUtf8(k.sql))),
               k.expected, k.code});
}

TEST(Dates, ToCharWritesNamesInTheModelsCaseAndPadsThemAsTheServerDoes) {
  auto c = zdb::erp::openMemory("ana");
  // 15/02/2026 is a Sunday, 15/06/2026 a Monday, 17/03/2026 a Tuesday.
  const Case cases[] = {
      {"to_char(to_date('15/02/2026'), 'Mon')", "Fev"},
      {"to_char(to_date('15/02/2026'), 'mon')", "fev"},
      {"to_char(to_date('15/02/2026'), 'MON')", "FEV"},
      {"to_char(to_date('15/02/2026'), 'FMMonth')", "Fevereiro"},
      {"to_char(to_date('15/03/2026'), 'MONTH') || '|'", "MARÇO    |"},
      {"to_char(to_date('15/03/2026'), 'FMMONTH') || '|'", "MARÇO|"},
      {"to_char(to_date('15/02/2026'), 'Dy')", "Dom"},
      {"to_char(to_date('20/06/2026'), 'DY')", "SÁB"},
      {"to_char(to_date('15/02/2026'), 'DAY') || '|'", "DOMINGO      |"},
      {"to_char(to_date('17/03/2026'), 'Day') || '|'", "Terça-Feira  |"},
      {"to_char(to_date('17/03/2026'), 'fmday')", "terça-feira"},
      {"to_char(to_date('15/06/2026'), 'DDD')", "166"},
      {"to_char(to_date('05/01/2026'), 'DDD')", "005"},
      {"to_char(to_date('15/02/2026'), 'Q')", "1"},
      {"to_char(to_date('15/06/2026'), 'Q')", "2"},
      {"to_char(to_date('15/06/2026'), 'WW')", "24"},
      {"to_char(to_date('15/06/2026'), 'IW')", "25"},
      {"to_char(to_date('01/01/2027'), 'IW IYYY')", "53 2026"},
      {"to_char(to_date('15/06/2026'), 'D')", "2"},
      {"to_char(to_date('15/02/2026'), 'D')", "1"},
      {"to_char(to_date('01/01/2000'), 'J')", "2451545"},
      {"to_char(to_date('15/02/2026 14:05:09', 'dd/mm/yyyy hh24:mi:ss'), 'HH:MI:SS pm')",
       "02:05:09 pm"},
      {"to_char(to_date('15/02/2026'), 'dd \"de\" fmmonth \"de\" yyyy')",
       "15 de fevereiro de 2026"},
  };
  for (const Case& k : cases)
    check(*c, {qPrintable(QStringLiteral("select %1 from dual").arg(QString::fromUtf8(k.sql))),
               k.expected, k.code});
}

TEST(Dates, DateFunctionsGiveTheServersDates) {
  auto c = zdb::erp::openMemory("ana");
  // d: Wednesday 17/06/2026 15:45:30.
  const char* const d = "to_date('17/06/2026 15:45:30', 'dd/mm/yyyy hh24:mi:ss')";
  const Case cases[] = {
      {"add_months(to_date('31/01/2026'), 1)", "2026-02-28 00:00:00"},
      {"add_months(to_date('28/02/2026'), 1)", "2026-03-31 00:00:00"},
      {"add_months(to_date('30/01/2026'), 1)", "2026-02-28 00:00:00"},
      {"add_months(to_date('29/02/2024'), 12)", "2025-02-28 00:00:00"},
      {"add_months(to_date('30/04/2026'), -2)", "2026-02-28 00:00:00"},
      {"add_months(d, -7)", "2025-11-17 15:45:30"},
      {"add_months(d, 1.9)", "2026-07-17 15:45:30"},
      {"add_months(null, 1)", {}},
      {"add_months(d, null)", {}},
      {"add_months('31/01/2026', 1)", "2026-02-28 00:00:00"},
      {"add_months(1, 1)", {}, 932},
      {"last_day(d)", "2026-06-30 15:45:30"},
      {"last_day(to_date('10/02/2024'))", "2024-02-29 00:00:00"},
      {"months_between(to_date('02/02/1995'), to_date('01/01/1995'))", 1 + 1.0 / 31},
      {"months_between(to_date('31/03/2026'), to_date('28/02/2026'))", qlonglong(1)},
      {"months_between(to_date('15/01/2026'), to_date('15/03/2026 10:00', 'dd/mm/yyyy "
       "hh24:mi'))",
       qlonglong(-2)},
      {"months_between(to_date('16/03/2026 12:00', 'dd/mm/yyyy hh24:mi'), "
       "to_date('15/03/2026'))",
       1.5 / 31},
      {"months_between('15/03/2026', '01/03/2026')", 14.0 / 31},
      {"next_day(d, 'SEXTA')", "2026-06-19 15:45:30"},
      {"next_day(d, 'quarta-feira')", "2026-06-24 15:45:30"},
      {"next_day(d, 'Sáb')", "2026-06-20 15:45:30"},
      {"next_day(d, 'domingo')", "2026-06-21 15:45:30"},
      {"next_day(d, 'FRIDAY')", {}, 1846},
      {"extract(year from d)", qlonglong(2026)},
      {"extract(MONTH from d)", qlonglong(6)},
      {"extract(day from d)", qlonglong(17)},
      {"extract(hour from d)", {}, 30076},
      {"extract(second from d)", {}, 30076},
      {"extract(year from null)", {}},
      {"trunc(d)", "2026-06-17 00:00:00"},
      {"trunc(d, 'D')", "2026-06-14 00:00:00"},
      {"trunc(d, 'DAY')", "2026-06-14 00:00:00"},
      {"trunc(d, 'IW')", "2026-06-15 00:00:00"},
      {"trunc(d, 'WW')", "2026-06-11 00:00:00"},
      {"trunc(d, 'Q')", "2026-04-01 00:00:00"},
      {"trunc(d, 'MM')", "2026-06-01 00:00:00"},
      {"trunc(d, 'YYYY')", "2026-01-01 00:00:00"},
      {"trunc(d, 'year')", "2026-01-01 00:00:00"},
      {"trunc(d, 'DD')", "2026-06-17 00:00:00"},
      {"trunc(d, 'HH24')", "2026-06-17 15:00:00"},
      {"trunc(d, 'MI')", "2026-06-17 15:45:00"},
      {"trunc(d, 'CC')", "2001-01-01 00:00:00"},
      {"trunc(d, 'XX')", {}, 1898},
      {"round(d)", "2026-06-18 00:00:00"},
      {"round(to_date('17/06/2026 11:59:59', 'dd/mm/yyyy hh24:mi:ss'))", "2026-06-17 00:00:00"},
      {"round(d, 'D')", "2026-06-21 00:00:00"},
      {"round(to_date('17/06/2026'), 'D')", "2026-06-14 00:00:00"},
      {"round(d, 'IW')", "2026-06-15 00:00:00"},
      {"round(to_date('18/06/2026 12:00', 'dd/mm/yyyy hh24:mi'), 'IW')", "2026-06-22 00:00:00"},
      {"round(d, 'Q')", "2026-07-01 00:00:00"},
      {"round(to_date('15/05/2026'), 'Q')", "2026-04-01 00:00:00"},
      {"round(to_date('16/05/2026'), 'Q')", "2026-07-01 00:00:00"},
      {"round(d, 'MM')", "2026-07-01 00:00:00"},
      {"round(to_date('15/06/2026'), 'MM')", "2026-06-01 00:00:00"},
      {"round(d, 'YYYY')", "2026-01-01 00:00:00"},
      {"round(to_date('01/07/2026'), 'YYYY')", "2027-01-01 00:00:00"},
      {"round(to_date('31/12/2026 23:59', 'dd/mm/yyyy hh24:mi'), 'HH24')", "2027-01-01 00:00:00"},
      {"round(d, 'MI')", "2026-06-17 15:46:00"},
      {"round(d, null)", {}},
      {"round(2.5)", qlonglong(3)},
      {"trunc(-2.5)", qlonglong(-2)},
  };
  for (const Case& k : cases) {
    const QString sql = QStringLiteral("select %1 from (select %2 d from dual)")
                            .arg(QString::fromUtf8(k.sql), QLatin1String(d));
    check(*c, {qPrintable(sql), k.expected, k.code});
  }
}

}  // namespace
