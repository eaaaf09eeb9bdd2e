/*
 * Turns definition files, one statement per line, into the Unit that the checker and the writer
 * work on. A line is cut into tokens, statement() finds the keyword in a table and sorts the
 * tokens into words, options and a bracket, and a handler adds to the unit. Handlers share state:
 * a prop or value line belongs to the type defined last, an op to the interface read last, a param
 * to its newest operation. Aliases and the default namespace also carry over from line to line and
 * file to file, so order matters. A bad line leaves a message and reading goes on.
 */
#include "Definitions.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

namespace contractgen {

namespace {

constexpr const char* kDataContract = "http://schemas.datacontract.org/2004/07/";

// One word of a definition line: a bare word, a "quoted text", a [flag] bracket, or key=value.
struct Token {
  std::string key;    // set for key=value
  std::string value;  // the word, the text, the letters, or the value
  // True if a quote occurs anywhere in the word, so key="text" counts as quoted; resolveNs then
  // takes the value as a literal instead of an alias.
  bool quoted = false;
  bool bracket = false;
};

bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    // A # starts a comment only where a token could start; in a#b it is an ordinary character.
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '[') {
      // The bracket runs to the first ], with no regard to quotes or escapes.
      const size_t end = line.find(']', i);
      if (end == std::string::npos) {
        error = "missing ]";
        return false;
      }
      t.bracket = true;
      t.value = line.substr(i + 1, end - i - 1);
      i = end + 1;
      out.push_back(t);
      continue;
    }
    std::string word;
    bool inQuote = false, sawQuote = false;
    // Offset of the separator in word, not in line; the two differ once quotes or backslashes have
    // been dropped.
    size_t eq = std::string::npos;
    while (i < line.size() && (inQuote || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      const char c = line[i];
      if (c == '"') {
        inQuote = !inQuote;
        sawQuote = true;
      } else if (c == '\\' && inQuote && i + 1 < line.size()) {
        word += line[++i];
      } else {
        // Only the first = outside quotes, with no quote before it, splits the word: base=A=B
        // gives key base and value A=B, while "a=b" stays one text.
        if (c == '=' && !inQuote && eq == std::string::npos && !sawQuote) eq = word.size();
        word += c;
      }
      ++i;
    }
    if (inQuote) {
      error = "missing closing quote";
      return false;
    }
    if (eq != std::string::npos) {
      t.key = word.substr(0, eq);
      t.value = word.substr(eq + 1);
    } else {
      t.value = word;
    }
    t.quoted = sawQuote;
    out.push_back(t);
  }
  return true;
}

// Holds the reading position and context for a whole run, so one Reader must see all files of a
// unit. It keeps references to the caller's unit and error list, which have to outlive it.
class Reader {
 public:
  // Predefined aliases; a namespace line with the same alias replaces them from there on.
  Reader(Unit& unit, std::vector<std::string>& errors) : m_unit(unit), m_errors(errors) {
    m_aliases["WCF"] = "http://tempuri.org/";
    m_aliases["ARRAYS"] = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    m_aliases["MESSAGE"] = "http://schemas.microsoft.com/Message";
    m_aliases["XSD"] = "http://www.w3.org/2001/XMLSchema";
  }

  void readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
      m_errors.push_back(path + ": cannot read");
      return;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      m_at = {path, number};
      std::vector<Token> tokens;
      std::string error;
      // A line that cannot be cut into tokens is skipped whole, so nothing half-read reaches the
      // unit.
      if (!tokenize(line, tokens, error)) {
        fail(error);
        continue;
      }
      if (!tokens.empty()) statement(tokens);
    }
  }

 private:
  void fail(const std::string& message) {
    m_errors.push_back(m_at.file + ":" + std::to_string(m_at.line) + ": " + message);
  }

  // ${ALIAS} and ${dc:Name} inside texts.
  std::string expand(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
      // A $ without a brace after it is copied like any other character.
      if (text.compare(i, 2, "${") == 0) {
        const size_t end = text.find('}', i);
        if (end == std::string::npos) {
          fail("missing } in " + text);
          return text;
        }
        // Passing false makes the name an alias or dc: form, so the inserted text is not expanded
        // again; an alias was already expanded when it was defined.
        out += resolveNs(text.substr(i + 2, end - i - 2), false);
        i = end + 1;
      } else {
        out += text[i++];
      }
    }
    return out;
  }

  // ALIAS, dc:Name or a quoted literal.
  std::string resolveNs(const std::string& value, bool quoted) {
    if (quoted) return expand(value);
    if (value.rfind("dc:", 0) == 0) return kDataContract + value.substr(3);
    const auto it = m_aliases.find(value);
    if (it == m_aliases.end()) {
      // The empty result lets the statement finish; the message makes the whole read fail.
      fail("unknown namespace " + value);
      return {};
    }
    return it->second;
  }

  // Combines letters into a bit mask: "on" gives 0x1 | 0x4 = 0x5, and an empty string gives 0.
  // Callers may ignore the result, since an unknown letter has already been reported.
  bool flags(const std::string& letters, uint32_t& out) {
    // Case counts: q and Q are different bits. For a property, bit 0x1 makes the writer add a
    // _Specified member.
    static const std::pair<char, uint32_t> table[] = {{'o', 0x1},  {'n', 0x4},  {'u', 0x2},
                                                      {'q', 0x8},  {'a', 0x10}, {'t', 0x20},
                                                      {'r', 0x80}, {'y', 0x40}, {'Q', 0x100}};
    out = 0;
    for (char c : letters) {
      bool found = false;
      for (const auto& [letter, bit] : table) {
        if (c == letter) {
          out |= bit;
          found = true;
        }
      }
      if (!found) {
        fail(std::string("unknown flag letter ") + c);
        return false;
      }
    }
    return true;
  }

  // Positional words, then options; returns false on an unknown option.
  struct Options {
    std::vector<Token> words;
    std::map<std::string, Token> keys;
    // Optional so that an empty [] can be told from no bracket at all.
    std::optional<std::string> bracket;
  };
  bool split(const std::vector<Token>& tokens, size_t from, Options& o,
             std::initializer_list<std::string_view> allowed) {
    for (size_t i = from; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (t.bracket) {
        o.bracket = t.value;
      } else if (!t.key.empty()) {
        if (std::find(allowed.begin(), allowed.end(), t.key) == allowed.end()) {
          fail("unknown option " + t.key);
          return false;
        }
        // A repeated option overwrites the earlier one.
        o.keys[t.key] = t;
      } else {
        o.words.push_back(t);
      }
    }
    return true;
  }
  std::string key(const Options& o, const std::string& k, const std::string& fallback = {}) {
    const auto it = o.keys.find(k);
    return it == o.keys.end() ? fallback : it->second.value;
  }
  std::string nsKey(const Options& o, const std::string& k, const std::string& fallback) {
    const auto it = o.keys.find(k);
    // The fallback is returned as it is, so callers pass a namespace already resolved, or an empty
    // text.
    return it == o.keys.end() ? fallback : resolveNs(it->second.value, it->second.quoted);
  }

  // Appends a type and makes it the target of following prop or value lines. Returns null for a
  // name already taken. The pointer holds only until the next type is added, because the vector
  // may move its elements.
  Type* addType(Kind kind, const std::string& name) {
    if (m_unit.typeIndex.count(name)) {
      fail("type " + name + " defined twice");
      return nullptr;
    }
    // Taken before the push, the size is the index the new type is about to get.
    m_unit.typeIndex[name] = m_unit.types.size();
    m_unit.types.push_back({});
    Type& t = m_unit.types.back();
    t.at = m_at;
    t.kind = kind;
    t.name = name;
    // Until a register line appears, definition order doubles as registration order.
    if (!m_unit.explicitOrder) currentBlock().types.push_back(name);
    m_lastType = &t;
    m_lastInterface = nullptr;
    return &t;
  }

  Block& currentBlock() {
    // Types that come before any block line go into a block without a name, for which the writer
    // generates no function.
    if (m_unit.blocks.empty()) m_unit.blocks.push_back({});
    return m_unit.blocks.back();
  }

  // A statement's keyword, the options it takes, its least number of words and its handler:
  // one row of the table in statement().
  struct StatementKind {
    std::string_view word;
    // An initializer_list does not own its elements; they live as long as the static table that
    // the braces initialise.
    std::initializer_list<std::string_view> options;
    size_t words;
    const char* usage;
    // The keyword is passed along so that one handler can serve two statements, as readClass does
    // for class and element.
    void (Reader::*read)(const std::string& word, const Options& o);
  };

  void statement(const std::vector<Token>& tokens) {
    static const StatementKind kStatements[] = {
        {"unit", {}, 1, "unit <Name>", &Reader::readUnit},
        {"namespace", {}, 2, "namespace <ALIAS> \"<uri>\"", &Reader::readNamespace},
        {"ns", {}, 1, "ns <namespace>", &Reader::readNs},
        {"block", {}, 1, "block <FunctionName>", &Reader::readBlock},
        {"register", {}, 1, "register <Type>", &Reader::readRegister},
        {"class", {"base", "xml", "ns"}, 1, "class <Name> [base=]", &Reader::readClass},
        {"element", {"base", "xml", "ns"}, 1, "element <Name> base=", &Reader::readClass},
        {"prop", {"items"}, 2, "prop <name> <type> [flags] [items=]", &Reader::readProp},
        {"enum", {"xml", "ns"}, 1, "enum <Name>", &Reader::readEnum},
        {"value", {}, 1, "value <name>", &Reader::readValue},
        {"array", {"xml", "ns"}, 3, "array <Name> of <Element>", &Reader::readArray},
        {"typedef", {"xml", "ns"}, 3, "typedef <Name> of string", &Reader::readArray},
        {"interface",
         {"guid", "ns", "encoding", "action"},
         1,
         "interface <Name> guid= ns= encoding= action= [document]",
         &Reader::readInterface},
        {"op",
         {"result", "returnname", "returnflags", "resultflags", "resultns", "resultitems"},
         1,
         "op <name> [result=] ...",
         &Reader::readOp},
        {"param",
         {"ns", "items"},
         2,
         "param <name> <type> [in|var|out] [flags] [ns=] [items=]",
         &Reader::readParam},
    };
    const std::string& word = tokens[0].value;
    for (const StatementKind& kind : kStatements) {
      if (word != kind.word) continue;
      Options o;
      if (!split(tokens, 1, o, kind.options)) return;
      // The keyword is not counted: "array Names of string" has three words.
      if (o.words.size() < kind.words) {
        fail(std::string("usage: ") + kind.usage);
        return;
      }
      (this->*kind.read)(word, o);
      return;
    }
    fail("unknown statement " + word);
  }

  void readUnit(const std::string&, const Options& o) {
    // Several files may repeat the unit line as long as the name is the same.
    if (!m_unit.name.empty() && m_unit.name != o.words[0].value) fail("a second unit name");
    m_unit.name = o.words[0].value;
  }

  void readNamespace(const std::string&, const Options& o) {
    // Expanded at once, so the text can use only aliases known by this line, and later changes to
    // those leave it alone.
    m_aliases[o.words[0].value] = expand(o.words[1].value);
  }

  void readNs(const std::string&, const Options& o) {
    // Becomes the default for the classes, enums, arrays and typedefs that follow; elements and
    // interfaces do not use it.
    m_ns = resolveNs(o.words[0].value, o.words[0].quoted);
  }

  void readBlock(const std::string&, const Options& o) {
    if (m_unit.blocks.size() == 1 && m_unit.blocks[0].name.empty() &&
        m_unit.blocks[0].types.empty()) {
      m_unit.blocks[0].name = o.words[0].value;
    } else {
      m_unit.blocks.push_back({o.words[0].value, {}});
    }
  }

  void readRegister(const std::string&, const Options& o) {
    // Switches to explicit order once for the whole unit. From then on addType no longer registers
    // anything, so each type needs to be named on a register line, which CheckUnit verifies.
    if (!m_unit.explicitOrder) {
      // The first register line drops the definition order of every block.
      for (Block& b : m_unit.blocks)
        b.types.clear();
      m_unit.explicitOrder = true;
    }
    for (const Token& t : o.words)
      currentBlock().types.push_back(t.value);
  }

  // class and element.
  void readClass(const std::string& word, const Options& o) {
    Type* t = addType(word == "class" ? Kind::Class : Kind::Element, o.words[0].value);
    if (!t) return;
    // Kept as a name without a lookup, so the base may be defined later; CheckUnit resolves it.
    t->base = key(o, "base");
    t->xml = key(o, "xml");
    // An element class lives in its type class's namespace unless told otherwise.
    t->ns = nsKey(o, "ns", t->kind == Kind::Element ? "" : m_ns);
    if (t->kind == Kind::Element && t->base.empty()) fail("an element class needs base=");
  }

  void readProp(const std::string&, const Options& o) {
    // An interface line clears m_lastType, and an element class takes no properties, so both cases
    // end here.
    if (!m_lastType || (m_lastType->kind != Kind::Class)) {
      fail("prop outside a class");
      return;
    }
    Property p;
    p.at = m_at;
    p.name = o.words[0].value;
    p.type = o.words[1].value;
    if (o.bracket) {
      // The writer passes this on beside the mask, so [] yields true with 0 and a missing bracket
      // yields false with 0.
      p.hasFlagWord = true;
      flags(*o.bracket, p.flags);
    }
    p.items = key(o, "items");
    m_lastType->props.push_back(p);
  }

  void readEnum(const std::string&, const Options& o) {
    Type* t = addType(Kind::Enum, o.words[0].value);
    if (!t) return;
    t->xml = key(o, "xml");
    t->ns = nsKey(o, "ns", m_ns);
  }

  void readValue(const std::string&, const Options& o) {
    if (!m_lastType || m_lastType->kind != Kind::Enum) {
      fail("value outside an enum");
      return;
    }
    // Order matters: the generated enum numbers the values from 0 as they are listed.
    m_lastType->values.push_back(o.words[0].value);
  }

  // array and typedef.
  void readArray(const std::string& word, const Options& o) {
    // Tested before addType, so a malformed line does not leave a type behind.
    if (o.words[1].value != "of") {
      fail("expected 'of'");
      return;
    }
    Type* t = addType(word == "array" ? Kind::Array : Kind::Named, o.words[0].value);
    if (!t) return;
    t->element = o.words[2].value;
    t->xml = key(o, "xml");
    t->ns = nsKey(o, "ns", m_ns);
  }

  void readInterface(const std::string&, const Options& o) {
    Interface i;
    i.at = m_at;
    i.name = o.words[0].value;
    i.guid = key(o, "guid");
    i.ns = nsKey(o, "ns", "");
    i.encoding = key(o, "encoding");
    // An action given as empty text is still set; the writer records presence and text separately.
    if (o.keys.count("action")) i.action = expand(key(o, "action"));
    // Word 0 is the name. The word rpc is accepted but changes nothing, as document is false by
    // default.
    for (size_t w = 1; w < o.words.size(); ++w) {
      if (o.words[w].value == "document") {
        i.document = true;
      } else if (o.words[w].value != "rpc") {
        fail("unknown word " + o.words[w].value);
      }
    }
    m_unit.interfaces.push_back(i);
    // Taken after the push, which may have moved the earlier interfaces.
    m_lastInterface = &m_unit.interfaces.back();
    m_lastType = nullptr;
  }

  void readOp(const std::string&, const Options& o) {
    if (!m_lastInterface) {
      fail("op outside an interface");
      return;
    }
    Operation op;
    op.at = m_at;
    op.name = o.words[0].value;
    op.result = key(o, "result");
    // Presence decides, not content: returnname= with nothing after it still counts.
    op.methodInfo = o.keys.count("returnname") || o.keys.count("returnflags");
    op.returnName = key(o, "returnname");
    // Without the option the text is empty and the mask stays 0.
    flags(key(o, "returnflags"), op.returnFlags);
    op.resultEntry =
        o.keys.count("resultflags") || o.keys.count("resultns") || o.keys.count("resultitems");
    op.resultParam.name = op.returnName.empty() ? "return" : op.returnName;
    flags(key(o, "resultflags"), op.resultParam.flags);
    op.resultParam.ns = nsKey(o, "resultns", "");
    op.resultParam.items = key(o, "resultitems");
    m_lastInterface->operations.push_back(op);
  }

  void readParam(const std::string&, const Options& o) {
    if (!m_lastInterface || m_lastInterface->operations.empty()) {
      fail("param outside an operation");
      return;
    }
    Param p;
    p.at = m_at;
    p.name = o.words[0].value;
    p.type = o.words[1].value;
    if (o.words.size() > 2) {
      const std::string& d = o.words[2].value;
      if (d == "var") {
        p.direction = Direction::InOut;
      } else if (d == "out") {
        p.direction = Direction::Out;
      } else if (d != "in") {
        fail("unknown direction " + d);
      }
    }
    // Any one of the three makes the writer list the parameter among the registered entries, even
    // an empty bracket. A direction alone does not.
    p.registered = o.bracket || o.keys.count("ns") || o.keys.count("items");
    if (o.bracket) flags(*o.bracket, p.flags);
    p.ns = nsKey(o, "ns", "");
    p.items = key(o, "items");
    m_lastInterface->operations.back().params.push_back(p);
  }

  Unit& m_unit;
  std::vector<std::string>& m_errors;
  std::map<std::string, std::string> m_aliases;
  std::string m_ns;
  Location m_at;
  // Null until the first type and after an interface line. It points into m_unit.types, so addType
  // has to renew it with every push.
  Type* m_lastType = nullptr;
  Interface* m_lastInterface = nullptr;
};

}  // namespace

// The writer's info() and valueType() tables hold these same names; one added here alone would be
// written as a reference to a type that is not generated.
bool IsScalar(const std::string& type) {
  static const std::set<std::string> scalars{"string",  "int",     "short",        "unsignedByte",
                                             "long",    "double",  "boolean",      "dateTime",
                                             "decimal", "anyType", "base64Binary", "xmlDocument"};
  return scalars.count(type) > 0;
}

// Adds to the unit and the error list without clearing either, so messages present on entry make
// the result false as well.
bool ReadDefinitions(const std::vector<std::string>& files, Unit& unit,
                     std::vector<std::string>& errors) {
  Reader reader(unit, errors);
  for (const std::string& f : files)
    reader.readFile(f);
  // Pointers into the vectors are only used while reading; types stay put from here on.
  if (unit.name.empty()) errors.push_back("no unit line");
  return errors.empty();
}

}  // namespace contractgen
