#include "ServerErrors.h"

#include <algorithm>
#include <utility>

#include "InternalCodes.h"

namespace zdb {

namespace {

using E = ServerError;

// One row a sentence. The general sentence of a code stands before its particular wordings,
// which it translates.
constexpr ServerErrorText kServerErrors[] = {
    // The constraint named as the server names it: its schema and its name.
    {E::UniqueConstraintViolated, kUniqueViolated, "unique constraint (%1) violated",
     "restrição exclusiva (%1) violada", "unique constraint \\(([\\w$#]+\\.[\\w$#]+)\\) violated"},
    {E::UniqueViolated, kUniqueViolated, "unique constraint violated",
     "restrição exclusiva violada", "unique constraint[^\\r\\n]*?violated"},
    {E::ResourceBusy, 54, "resource busy", "o recurso está ocupado"},
    // A write of a database file that failed, the file named (the folder's main.db or
    // sequences.db): for want of space, or for the disk's own error.
    {E::DiskFull, kWriteFailed, "IO error writing block to file %1 (no space left on device)",
     "erro de E/S ao gravar o bloco no arquivo %1 (não há espaço livre no disco)",
     "IO error writing block to file (\\S+) \\(no space left on device\\)"},
    {E::WriteFailed, kWriteFailed, "IO error writing block to file %1 (disk I/O error)",
     "erro de E/S ao gravar o bloco no arquivo %1 (erro de leitura ou gravação no disco)",
     "IO error writing block to file (\\S+) \\(disk I/O error\\)"},
    // A file the system will not let the engine write: why, as the system says it.
    {E::ReadOnlyFileSystem, kWriteFailed,
     "IO error writing block to file %1 (read-only file system)",
     "erro de E/S ao gravar o bloco no arquivo %1 (sistema de arquivos somente leitura)",
     "IO error writing block to file (\\S+) \\(read-only file system\\)"},
    {E::FileImmutable, kWriteFailed, "IO error writing block to file %1 (the file is immutable)",
     "erro de E/S ao gravar o bloco no arquivo %1 (o arquivo é imutável)",
     "IO error writing block to file (\\S+) \\(the file is immutable\\)"},
    {E::FilePermissionDenied, kWriteFailed, "IO error writing block to file %1 (permission denied)",
     "erro de E/S ao gravar o bloco no arquivo %1 (permissão negada)",
     "IO error writing block to file (\\S+) \\(permission denied\\)"},
    {E::FolderNotWritable, kWriteFailed,
     "IO error writing block to file %1 (its folder cannot be written)",
     "erro de E/S ao gravar o bloco no arquivo %1 (a pasta do arquivo não pode ser gravada)",
     "IO error writing block to file (\\S+) \\(its folder cannot be written\\)"},
    {E::InternalError, 600,
     "internal error code, arguments:", "código de erro interno, argumentos:"},
    {E::ScriptFailed, 600, "script failed:", "código de erro interno"},
    {E::InvalidStatement, kSyntax, "invalid SQL statement", "instrução SQL inválida"},
    {E::InvalidSetRole, kSyntax, "invalid SET ROLE", nullptr},
    {E::MissingCommentEnd, kSyntax, "missing end of comment", "fim de comentário não encontrado"},
    {E::InvalidTableName, 903, "invalid table name", "nome de tabela inválido"},
    {E::FromMissing, 923, "FROM keyword not found where expected",
     "palavra-chave FROM não localizada onde esperada"},
    {E::InvalidCreate, 901, "invalid CREATE command", "comando CREATE inválido"},
    {E::InvalidDatatype, 902, "invalid datatype", "tipo de dados inválido"},
    {E::InvalidDrop, 950, "invalid DROP option", "opção DROP inválida"},
    {E::InvalidAlter, 1735, "invalid ALTER TABLE option", "opção ALTER TABLE inválida"},
    {E::InvalidRowid, 1410, "invalid ROWID", "ROWID inválido"},
    {E::InvalidIdentifier, kInvalidIdentifier, "\"%1\": invalid identifier",
     "identificador inválido", "invalid identifier"},
    {E::MissingLeftParenthesis, 907, "missing left parenthesis",
     "parêntese esquerdo não encontrado"},
    {E::MissingRightParenthesis, 907, "missing right parenthesis",
     "parêntese direito não encontrado"},
    {E::InvalidArgumentCount, 909, "invalid number of arguments", "número inválido de argumentos"},
    {E::InvalidCharacter, kInvalidCharacter, "invalid character", "caractere inválido"},
    {E::ColumnAmbiguous, 918, "column ambiguously defined", "coluna definida de maneira ambígua"},
    {E::GroupFunctionMisplaced, 934, "group function is not allowed here",
     "a função de grupo não é permitida aqui"},
    {E::GroupFunctionNestedTooDeeply, 935, "group function is nested too deeply",
     "a função de grupo está aninhada profundamente demais"},
    {E::InconsistentDatatypes, 932, "inconsistent datatypes", "tipos de dados inconsistentes"},
    {E::ExpectedNumberGotDate, 932, "inconsistent datatypes: expected NUMBER got DATE", nullptr},
    {E::ExpectedNumberGotBlob, 932, "inconsistent datatypes: expected NUMBER got BLOB", nullptr},
    {E::NotProperlyEnded, kTrailingText, "SQL command not properly ended",
     "o comando SQL não foi encerrado adequadamente"},
    {E::MissingExpression, kMissingExpression, "missing expression", "expressão ausente"},
    {E::NotEnoughArguments, 938, "not enough arguments for function",
     "não há argumentos suficientes para a função"},
    {E::TableMissing, kTableMissing, "table or view does not exist", "a tabela ou view não existe"},
    {E::DatePlusDate, 975, "date + date not allowed", "não é permitido data + data"},
    {E::NameInUse, 955, "name is already used by an existing object",
     "o nome já está sendo usado por um objeto existente"},
    {E::NotAllBound, kBindMissing, "not all variables bound",
     "nem todas as variáveis são limitadas"},
    // A statement cancelled by its time limit: nobody asked for it.
    {E::CancelledByTimeLimit, kCancelled,
     "user requested cancel of current operation (the statement ran longer than %1 s)",
     "a instrução foi cancelada por ultrapassar o tempo limite de %1 s",
     "user requested cancel of current operation \\(the statement ran longer than ([0-9.]+) "
     "s\\)"},
    {E::Cancelled, kCancelled, "user requested cancel of current operation",
     "o usuário solicitou o cancelamento da operação atual"},
    {E::NoPrivilege, kNoPrivilege, "insufficient privileges", "privilégios insuficientes"},
    {E::IllegalVariable, kBadBind, "illegal variable name/number",
     "nome/número ilegal de variável"},
    {E::CannotInsertNull, kNotNull, "cannot insert NULL", "não é possível inserir NULL",
     "cannot insert NULL( into)?"},
    {E::CheckViolated, 2290, "check constraint violated", "restrição de verificação violada"},
    {E::WindowOrderMissing, 30485, "missing ORDER BY expression in the window specification",
     "expressão ORDER BY ausente na especificação da janela"},
    {E::CheckNotValidated, 2293, "cannot validate - check constraint violated",
     "não é possível validar - restrição de verificação violada"},
    {E::MandatoryColumnNeedsEmptyTable, 1758,
     "table must be empty to add mandatory (NOT NULL) column",
     "a tabela deve estar vazia para adicionar coluna obrigatória (NOT NULL)"},
    {E::NoDataFound, kNoData, "no data found", "dados não encontrados"},
    {E::TooManyRows, kTooManyRows, "exact fetch returns more than requested number of rows",
     "a extração exata retorna mais do que o número solicitado de linhas"},
    {E::NumericOverflow, 1426, "numeric overflow", "estouro numérico"},
    {E::TransactionInProgress, 1453, "a transaction is already in progress",
     "uma transação já está em andamento"},
    {E::DivisorZero, kDivisorZero, "divisor is equal to zero", "o divisor é igual a zero"},
    {E::InvalidNumberFormat, 1481, "invalid number format model",
     "modelo de formato de número inválido"},
    {E::ConcatenationTooLong, kTooLong, "result of string concatenation is too long",
     "o resultado da concatenação de strings é longo demais"},
    {E::ValueTooLarge, kValueTooLarge, "user function result value was too large",
     "o valor do resultado da função do usuário é grande demais",
     "user function result value was too large( \\(over \\d+ MB\\))?"},
    {E::InvalidNumber, kInvalidNumber, "invalid number", "número inválido"},
    {E::StringNotTerminated, 1756, "quoted string not properly terminated",
     "o string entre aspas não foi encerrado adequadamente"},
    {E::IdentifierNotTerminated, 1740, "missing double quote in identifier", nullptr},
    {E::EscapeNotOneCharacter, 1425, "escape character must be character string of length 1",
     "o caractere de escape deve ser uma string de caracteres de comprimento 1"},
    {E::ArgumentOutOfRange, 1428, "argument '%1' is out of range",
     "o argumento '%1' está fora da faixa", "argument '([^'\\r\\n]*)' is out of range"},
    {E::EscapeNotFollowed, 1424, "missing or illegal character following the escape character",
     "caractere ausente ou inválido após o caractere de escape"},
    {E::FormatEndsEarly, 1830, "date format picture ends before converting entire input string",
     "a imagem do formato de data termina antes de converter toda a string de entrada"},
    {E::InputTooShort, 1840, "input value not long enough for date format",
     "o valor de entrada não é longo o suficiente para o formato de data"},
    {E::FormatCodeTwice, 1810, "format code appears twice",
     "o código de formato aparece duas vezes"},
    {E::YearTwice, 1812, "year may only be specified once",
     "o ano só pode ser especificado uma vez"},
    {E::HourTwice, 1813, "hour may only be specified once",
     "a hora só pode ser especificada uma vez"},
    {E::MonthTwice, 1816, "month may only be specified once",
     "o mês só pode ser especificado uma vez"},
    {E::DayOfWeekTwice, 1817, "day of week may only be specified once",
     "o dia da semana só pode ser especificado uma vez"},
    {E::JulianPrecludesDayOfYear, 1811, "Julian date precludes use of day of year",
     "a data juliana impede o uso do dia do ano"},
    {E::Hour24PrecludesMeridian, 1818, "'HH24' precludes use of meridian indicator",
     "'HH24' impede o uso do indicador meridiano"},
    {E::NotAnInputCode, 1820, "format code cannot appear in date input format",
     "o código de formato não pode aparecer no formato de entrada de data"},
    {E::YearConflictsWithJulian, 1831, "year conflicts with Julian date",
     "o ano está em conflito com a data juliana"},
    {E::MonthConflictsWithJulian, 1833, "month conflicts with Julian date",
     "o mês está em conflito com a data juliana"},
    {E::DayConflictsWithJulian, 1834, "day of month conflicts with Julian date",
     "o dia do mês está em conflito com a data juliana"},
    {E::DayOfWeekConflictsWithJulian, 1835, "day of week conflicts with Julian date",
     "o dia da semana está em conflito com a data juliana"},
    {E::HourConflictsWithSecondsInDay, 1836, "hour conflicts with seconds in day",
     "a hora está em conflito com os segundos do dia"},
    {E::MinutesConflictWithSecondsInDay, 1837, "minutes of hour conflicts with seconds in day",
     "os minutos da hora estão em conflito com os segundos do dia"},
    {E::SecondsConflictWithSecondsInDay, 1838, "seconds of minute conflicts with seconds in day",
     "os segundos do minuto estão em conflito com os segundos do dia"},
    {E::YearOutOfRange, 1841, "(full) year must be between -4713 and +9999, and not be 0",
     "o ano (completo) deve estar entre -4713 e +9999, e não deve ser 0"},
    {E::NotValidMonth, kBadMonth, "not a valid month", "mês inválido"},
    {E::DayOutOfRange, kBadDay, "day of month must be between 1 and last day of month",
     "o dia do mês deve estar entre 1 e o último dia do mês"},
    {E::HourOutOfRange, 1850, "hour must be between 0 and 23", "a hora deve estar entre 0 e 23"},
    {E::MinutesOutOfRange, 1851, "minutes must be between 0 and 59",
     "os minutos devem estar entre 0 e 59"},
    {E::SecondsOutOfRange, 1852, "seconds must be between 0 and 59",
     "os segundos devem estar entre 0 e 59"},
    {E::DayNotInMonth, 1839, "date not valid for month specified",
     "data inválida para o mês especificado"},
    {E::DayOfYearOutOfRange, 1848, "day of year must be between 1 and 365 (366 for leap year)",
     "o dia do ano deve estar entre 1 e 365 (366 para ano bissexto)"},
    {E::HourOutOfRange12, 1849, "hour must be between 1 and 12", "a hora deve estar entre 1 e 12"},
    {E::SecondsOfDayOutOfRange, 1853, "seconds in day must be between 0 and 86399",
     "os segundos do dia devem estar entre 0 e 86399"},
    {E::AmPmRequired, 1855, "AM/A.M. or PM/P.M. required", "AM/A.M. ou PM/P.M. obrigatório"},
    {E::NotValidDayOfWeek, 1846, "not a valid day of the week", "dia da semana inválido"},
    {E::InvalidExtractField, 30076, "invalid extract field for extract source",
     "campo de extração inválido para a origem da extração"},
    {E::NonNumericCharacter, kBadDate,
     "a non-numeric character was found where a numeric was expected",
     "foi encontrado um caractere não numérico onde era esperado um numérico"},
    {E::LiteralMismatch, kDateFormat, "literal does not match format string",
     "o literal não corresponde à string de formato"},
    {E::TooManyPrecisionSpecifiers, 1898, "too many precision specifiers",
     "especificadores de precisão em excesso"},
    {E::RoleNotGranted, kRoleNotGranted, "role '%1' not granted or does not exist",
     "a atribuição não foi concedida ou não existe",
     "role[^\\r\\n]*?not granted or does not exist"},
    {E::InvalidPassword, kInvalidPassword, "missing or invalid password for role '%1'",
     "senha ausente ou inválida para a atribuição", "missing or invalid password for role"},
    {E::SequenceMissing, kSequenceMissing, "sequence does not exist", "a sequência não existe"},
    {E::ParentKeyMissing, kForeignKey, "integrity constraint violated",
     "restrição de integridade violada - chave mãe não localizada",
     "integrity constraint[^\\r\\n]*?violated( - parent key not found)?"},
    {E::ChildRecordFound, kChildFound, "integrity constraint violated",
     "restrição de integridade violada - registro filho localizado",
     "integrity constraint[^\\r\\n]*?violated( - child record found)?"},
    {E::Unimplemented, kUnimplemented, "unimplemented feature", "recurso não implementado"},
    {E::NotConnected, kNotConnected, "not connected to ORACLE", "não conectado ao ORACLE"},
    {E::PlsUndeclared, 6550, "PLS-00201: identifier '%1' must be declared", nullptr},
    {E::PlsEndOfFile, 6550, "PLS-00103: Encountered the symbol \"end-of-file\"", nullptr},
    // An interactive statement stopped by its memory limit.
    {E::OutOfMemoryInStatement, kOutOfMemory, "out of process memory when trying to allocate %1",
     "memória insuficiente no processo: a instrução ultrapassou o limite de %1 MB",
     "out of process memory when trying to allocate \\d+ bytes \\(an interactive statement "
     "may use (\\d+) MB\\)"},
    {E::OutOfMemory, kOutOfMemory, "out of process memory", "memória insuficiente no processo"},
    // An interactive statement's sorts and grouped rows past its memory limit; otherwise the
    // temporary folder's disk is full.
    {E::TempFullInStatement, kTempFull, "unable to extend temp segment by %1",
     "não é possível estender o segmento temporário: a instrução ultrapassou o limite de %1 MB",
     "unable to extend temp segment by \\d+ in tablespace TEMP \\(an interactive statement "
     "may use (\\d+) MB\\)"},
    {E::TempSegmentFull, kTempFull, "unable to extend temp segment by %1 in tablespace TEMP",
     "não é possível estender o segmento temporário em %1 no tablespace TEMP",
     "unable to extend temp segment by (\\d+) in tablespace TEMP"},
    // What SQLite refuses in a statement as the server refuses it.
    {E::UnknownCollation, 12746, "unrecognized collation name \"%1\"",
     "nome de intercalação \"%1\" não reconhecido",
     "unrecognized collation name \"([^\"\\r\\n]*)\""},
    {E::FunctionArgumentOutOfRange, 1428, "argument of %1 is out of range",
     "o argumento de %1 está fora da faixa", "argument of (\\w+) is out of range"},
    {E::IndexMissing, 1418, "specified index does not exist", "o índice especificado não existe"},
    {E::OrderByItemOutOfList, 1785, "ORDER BY item must be the number of a SELECT-list expression",
     "o item ORDER BY deve ser o número de uma expressão da lista SELECT"},
    {E::WrongResultColumnCount, 1789, "query block has incorrect number of result columns",
     "o bloco de consulta tem um número incorreto de colunas de resultado"},
    {E::TooManyValues, 913, "too many values", "valores demais"},
    {E::TooManyListItems, 1795, "maximum number of expressions in a list is 1000",
     "o número máximo de expressões em uma lista é 1000"},
    {E::NotEnoughValues, 947, "not enough values", "valores insuficientes"},
    {E::InvalidRelationalOperator, 920, "invalid relational operator",
     "operador relacional inválido"},
    {E::WithColumnCountMismatch, 32038,
     "number of WITH clause column names does not match number of elements in select list",
     "o número de nomes de coluna da cláusula WITH não corresponde ao número de elementos da "
     "lista de seleção"},
    {E::RecursiveWithTwice, 32042, "recursive WITH clause must reference itself only once",
     "a cláusula WITH recursiva deve fazer referência a si mesma apenas uma vez"},
    {E::IllegalWithReference, 32031, "illegal reference of a query name in WITH clause",
     "referência ilegal de um nome de consulta na cláusula WITH"},
    {E::RecursiveWithUnsupported, 32486,
     "unsupported operation in recursive branch of recursive WITH clause",
     "operação não suportada na ramificação recursiva da cláusula WITH recursiva"},
    {E::TooManyColumns, 1792, "maximum number of columns in a table or view is 1000",
     "o número máximo de colunas em uma tabela ou view é 1000"},
    {E::UnexpectedEnd, 921, "unexpected end of SQL command", "fim inesperado do comando SQL"},
    {E::TooManyArguments, 939, "too many arguments for function",
     "argumentos demais para a função"},
    {E::WindowFunctionMisplaced, 30483, "window functions are not allowed here",
     "funções de janela não são permitidas aqui"},
    {E::TrimSetNotOneCharacter, 30001, "trim set should have only one character",
     "o conjunto de corte deve ter apenas um caractere"},
    {E::CurrvalUndefined, 8002, "sequence %1.CURRVAL is not yet defined in this session", nullptr},
    {E::SequenceExhausted, kSequenceExhausted,
     "sequence %1.NEXTVAL exceeds MAXVALUE and cannot be instantiated",
     "a sequência excede o valor máximo e não pode ser instanciada",
     "sequence[^\\r\\n]*?exceeds MAXVALUE( and cannot be instantiated)?"},
    // The detail is the column and its two lengths: '"S"."T"."C" (actual: n, maximum: m)'.
    {E::ColumnValueTooLarge, 12899, "value too large for column %1",
     "valor muito grande para a coluna %1 (real: %2, máximo: %3)",
     "value too large for column (\"[^\"]*\"\\.\"[^\"]*\"\\.\"[^\"]*\") \\(actual: (\\d+), "
     "maximum: (\\d+)\\)"},
    {E::OuterJoinTwoTables, 1468, "a predicate may reference only one outer-joined table",
     "um predicado pode fazer referência a apenas uma tabela com junção externa"},
    {E::OuterJoinInOr, 1719, "outer join operator (+) not allowed in operand of OR or IN",
     "operador de junção externa (+) não permitido no operando de OR ou IN"},
    {E::RegexpParenthesis, 12725, "unmatched parentheses in regular expression",
     "parênteses sem correspondência na expressão regular"},
    {E::RegexpBracket, 12726, "unmatched bracket in regular expression",
     "colchete sem correspondência na expressão regular"},
    {E::RegexpInternal, 12722, "regular expression internal error",
     "erro interno da expressão regular"},
    {E::IllegalArgument, 1760, "illegal argument for function", "argumento inválido para a função"},
    {E::MissingKeyword, 905, "missing keyword", "palavra-chave não encontrada"},
    {E::LengthTooLong, 910, "specified length too long for its datatype",
     "o tamanho especificado é longo demais para o seu tipo de dados"},
    {E::PrecisionOutOfRange, 1727, "numeric precision specifier is out of range (1 to 38)",
     "o especificador de precisão numérica está fora da faixa (1 a 38)"},
    {E::ScaleOutOfRange, 1728, "numeric scale specifier is out of range (-84 to 127)",
     "o especificador de escala numérica está fora da faixa (-84 a 127)"},
    {E::PrecisionExceeded, 1438, "value larger than specified precision allowed for this column",
     "valor maior que a precisão especificada permitido para esta coluna"},
    {E::DataValueOutOfRange, 25137, "Data value out of range", "Valor de dados fora da faixa"},
    {E::SubqueryManyRows, 1427, "single-row subquery returns more than one row",
     "a subconsulta de uma única linha retorna mais de uma linha"},
    {E::NotGroupByExpression, 979, "not a GROUP BY expression", "não é uma expressão GROUP BY"},
    {E::NotSingleGroup, 937, "not a single-group group function",
     "não é uma função de grupo de grupo simples"},
    {E::SetColumnTypeMismatch, 1790,
     "expression must have same datatype as corresponding expression",
     "a expressão deve ter o mesmo tipo de dados da expressão correspondente"},
    {E::DateFormatUnknown, 1821, "date format not recognized", "formato de data não reconhecido"},
    {E::JulianOutOfRange, 1854, "julian date must be between 1 and 5373484",
     "a data juliana deve estar entre 1 e 5373484"},
};

constexpr bool everyRowInItsPlace() {
  for (size_t i = 0; i < std::size(kServerErrors); ++i)
    if (size_t(kServerErrors[i].id) != i) return false;
  return true;
}
static_assert(everyRowInItsPlace() && std::size(kServerErrors) == size_t(E::JulianOutOfRange) + 1,
              "kServerErrors lists every ServerError in its order");

}  // namespace

std::span<const ServerErrorText> serverErrorTexts() {
  return kServerErrors;
}

const ServerErrorText& serverErrorText(ServerError e) {
  return kServerErrors[size_t(e)];
}

QString quotedDetail(const QString& detail) {
  qsizetype line = 0;
  while (line < detail.size() && detail[line] != u'\n' && detail[line] != u'\r' &&
         detail[line] != QChar::LineSeparator && detail[line] != QChar::ParagraphSeparator)
    ++line;
  if (line == detail.size() && line <= kMostQuoted) return detail;
  qsizetype kept = std::min(line, kMostQuoted);
  // Never half a character of two code units.
  if (kept > 0 && kept < detail.size() && detail[kept - 1].isHighSurrogate()) --kept;
  // The bracket or quote that frames the detail stays its last character.
  const QStringView whole = QStringView(detail).trimmed();
  const QStringView shown = QStringView(detail).left(kept).trimmed();
  QString close;
  for (const auto& [open, shut] : {std::pair{u'(', u')'}, {u'[', u']'}, {u'"', u'"'}})
    if (whole.size() > 1 && whole.back() == shut && shown.startsWith(open)) close = QChar(shut);
  return detail.left(kept) + QChar(0x2026) + close;
}

QString errorText(ServerError e, const QString& detailIn) {
  const QString detail = quotedDetail(detailIn);
  const QString english = QString::fromUtf8(serverErrorText(e).english);
  if (english.contains(QLatin1String("%1"))) return english.arg(detail);
  return english + detail;
}

Error serverError(ServerError e, const QString& detail, const QString& statement) {
  return Error(errorCode(e), errorText(e, detail), statement);
}

}  // namespace zdb
