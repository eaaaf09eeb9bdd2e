// The units whose types register in blocks (NF-e, CT-e), as one table: the interface's entries
// first, then each block in order, each with its own counts and boundaries.
#include "ExpectPropertyTable.h"
#include "UnitCalls.h"
#include "WSCTe.h"
#include "WSNFe.h"

#include <gtest/gtest.h>

#include <QMap>

#include <vector>

namespace {

// What one block must register when it runs by itself. The four counts add up to its whole
// journal: NF-e block 1 gives 61 + 15 + 24 + 7 = 107 calls.
struct BlockCase {
  void (*block)(TRemotableTypeRegistry&);
  int classes, arrays, enumerations, itemNames;
  const char* first;
  const char* last;
};

// The numbers of a unit depend on each other, so one new registration changes several. For NF-e
// the kinds add up to 405 calls, and so do the interface entries and the blocks: 119 + 107 + 106 +
// 73.
struct UnitCase {
  const services::UnitDescriptor& unit;
  const char* interfaceName;
  int calls;
  QMap<QString, int> kinds;
  // For NF-e, three fixed calls, 34 methods and 82 parameters make 119.
  int interfaceEntries;  // the calls before the first type: interface, action, options, operations
  std::vector<BlockCase> blocks;
};

std::vector<UnitCase> Units() {
  return {
      {WSNFe::unitDescriptor,
       "INFe",
       405,
       {{"RegisterInterface", 1},
        {"RegisterDefaultSOAPAction", 1},
        {"RegisterInvokeOptions", 1},
        {"RegisterMethodInfo", 34},
        {"RegisterParamInfo", 82},
        {"RegisterXSClass", 174},
        {"RegisterXSInfo", 80},
        {"RegisterExternalPropName", 32}},
       119,
       {{WSNFe::RegisterNFeTypes1, 61, 15, 24, 7, "ArrayOfNotaFiscal", "CanhotoNotaFiscal2"},
        {WSNFe::RegisterNFeTypes2, 67, 8, 25, 6, "CanhotoNotaFiscal", "ArrayOfMotoristaContato"},
        {WSNFe::RegisterNFeTypes3, 46, 7, 1, 19, "MotoristaContato2", "Viagem"}}},
      {WSCTe::unitDescriptor,
       "ICTe",
       557,
       {{"RegisterInterface", 1},
        {"RegisterDefaultSOAPAction", 1},
        {"RegisterInvokeOptions", 1},
        {"RegisterMethodInfo", 42},
        {"RegisterParamInfo", 110},
        {"RegisterXSClass", 238},
        {"RegisterXSInfo", 111},
        {"RegisterExternalPropName", 53}},
       155,
       {{WSCTe::RegisterCTeTypes1, 43, 24, 33, 8, "ArrayOfCTeAnterior", "FaturasCTe2"},
        {WSCTe::RegisterCTeTypes2, 68, 3, 29, 9, "FaturasCTe", "Observacao3"},
        {WSCTe::RegisterCTeTypes3, 81, 19, 0, 27, "Observacao", "ContaContabil"},
        {WSCTe::RegisterCTeTypes4, 46, 3, 0, 9, "Viagem", "Componente"}}},
  };
}

// Checks the unit's full journal, then runs each block alone and joins the pieces to compare them
// with it call for call.
TEST(BlockUnits, TheInterfaceFirstThenEachBlockInOrder) {
  for (const UnitCase& u : Units()) {
    SCOPED_TRACE(u.unit.name);
    const QString iface = QString::fromLatin1(u.interfaceName);
    const QStringList calls = UnitCalls(u.unit);
    EXPECT_EQ(calls.size(), u.calls);
    EXPECT_EQ(countByKind(calls), u.kinds);
    // Stops the test here if the journal is too short, because the lines below index it up to this
    // count.
    ASSERT_GT(calls.size(), u.interfaceEntries);
    EXPECT_EQ(
        calls[0],
        QString(R"(RegisterInterface(%1, "http://tempuri.org/", "utf-8", "", ""))").arg(iface));
    EXPECT_EQ(calls[1],
              QString(R"(RegisterDefaultSOAPAction(%1, "http://tempuri.org/%1/%operationName%"))")
                  .arg(iface));
    EXPECT_EQ(calls[2], QString("RegisterInvokeOptions(%1, ioDocument)").arg(iface));
    for (int i = 3; i < u.interfaceEntries; ++i)
      EXPECT_TRUE(calls[i].startsWith("RegisterMethodInfo(" + iface + ", ") ||
                  calls[i].startsWith("RegisterParamInfo(" + iface + ", "))
          << calls[i].toStdString();

    QStringList blockCalls;
    // One map per unit, because names repeat across units: both have an Empresa2, and they are
    // different types.
    QMap<QString, int> blockOf;
    for (size_t b = 0; b < u.blocks.size(); ++b) {
      const BlockCase& c = u.blocks[b];
      SCOPED_TRACE(c.first);
      // Fresh registries for each block, so the journal holds this block's calls and no others.
      soap::Registries r;
      c.block(r.types);
      QStringList callsOfBlock;
      for (const auto& e : r.journal.Entries())
        callsOfBlock << e.Call();
      int arrays = 0, enumerations = 0;
      for (const auto& e : r.types.Entries()) {
        // Block numbers start at 1, since value() returns 0 for a name the map lacks.
        if (e.isClass) blockOf[TypeName(*e.type)] = int(b) + 1;
        // Scalars must be skipped here: past this line, whatever is not an array counts as an
        // enumeration.
        if (e.isClass || e.type->kind == soap::TypeKind::Scalar) continue;
        (e.type->kind == soap::TypeKind::Array ? arrays : enumerations)++;
      }
      const auto kinds = countByKind(callsOfBlock);
      EXPECT_EQ(callsOfBlock.size(), c.classes + c.arrays + c.enumerations + c.itemNames);
      EXPECT_EQ(kinds.value("RegisterXSClass"), c.classes);
      EXPECT_EQ(arrays, c.arrays);
      EXPECT_EQ(enumerations, c.enumerations);
      EXPECT_EQ(kinds.value("RegisterXSInfo"), c.arrays + c.enumerations);
      EXPECT_EQ(kinds.value("RegisterExternalPropName"), c.itemNames);
      // front() and back() need a non-empty list.
      ASSERT_FALSE(callsOfBlock.isEmpty());
      EXPECT_EQ(typeOf(callsOfBlock.front()), c.first);
      EXPECT_EQ(typeOf(callsOfBlock.back()), c.last);
      // For CT-e the joined blocks give 108 + 109 + 127 + 58 = 402 calls, which is 557 less the
      // 155 interface entries.
      blockCalls << callsOfBlock;
    }
    // The blocks in order are the unit's type registrations.
    EXPECT_EQ(blockCalls, calls.mid(u.interfaceEntries));
    // A type class never registers after its element class.
    for (const auto& e : UnitAlone(u.unit).types.Entries()) {
      // What remains are element classes, whose base is their type class rather than
      // RemotableInfo.
      if (!e.isClass || e.type->base == &soap::RemotableInfo) continue;
      // Equal numbers mean that both classes sit in one block. In CT-e, Pais2 is in block 1 and
      // its element class Pais in block 2, which also passes.
      EXPECT_LE(blockOf.value(TypeName(*e.type->base)), blockOf.value(TypeName(*e.type)))
          << TypeName(*e.type).toStdString();
    }
  }
}

}  // namespace
