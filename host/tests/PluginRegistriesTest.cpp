// Loads the plug-ins as the host does and looks into each one's contract registries. The
// registries are hidden inside each module, so they are found through its symbol table.
#include "WSIntegracaoRavex.h"
#include "hostapi/PluginExports.h"
#include "services/ContractUnits.h"

#include <gtest/gtest.h>

#include <QFile>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The local object `soap::PluginRegistries()::registries` of a loaded module.
const char kRegistriesSymbol[] = "_ZZN4soap16PluginRegistriesEvE10registries";

// The address of a module's local symbol: its value in the file's symbol table plus the
// module's load address; none when the file carries no symbol table.
const void* LocalSymbol(void* handle, const char* path, const char* name) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  QFile file(QString::fromUtf8(path));
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  const QByteArray elf = file.readAll();
  if (elf.size() < qsizetype(sizeof(Elf64_Ehdr))) return nullptr;
  const char* base = elf.constData();
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(base);
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff);
  for (int i = 0; i < header->e_shnum; ++i) {
    if (sections[i].sh_type != SHT_SYMTAB) continue;
    const char* names = base + sections[sections[i].sh_link].sh_offset;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(base + sections[i].sh_offset);
    const size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
    for (size_t k = 0; k < count; ++k) {
      if (std::strcmp(names + symbols[k].st_name, name) == 0)
        return reinterpret_cast<const char*>(map->l_addr) + symbols[k].st_value;
    }
  }
  return nullptr;
}

struct Plugin {
  const char* name;
  const char* path;
  void* handle = nullptr;
  const soap::Registries* registries = nullptr;
};

QStringList Calls(const soap::Journal& journal) {
  QStringList calls;
  for (const soap::JournalEntry& e : journal.Entries())
    calls << e.unit + " " + e.Call();
  return calls;
}

TEST(PluginRegistries, EachLoadedPluginHoldsTheWholeUnitListInItsOwnRegistries) {
  std::vector<Plugin> plugins{{"Norvex", NORVEX_LIBRARY}, {"Norvex_2", NORVEX_2_LIBRARY}};
  soap::Registries reference;
  services::InitializeContractUnits(reference);
  const QStringList expected = Calls(reference.journal);
  ASSERT_EQ(size_t(expected.size()), services::ContractRegistrationCount());

  using LibExitFn = hostapi::LibExitFn*;
  // The plug-ins keep their journal only when asked.
  setenv("NV_CONTRACT_JOURNAL", "1", 1);
  for (Plugin& p : plugins) {
    p.handle = dlopen(p.path, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(p.handle, nullptr) << dlerror();
    p.registries =
        static_cast<const soap::Registries*>(LocalSymbol(p.handle, p.path, kRegistriesSymbol));
    if (!p.registries) GTEST_SKIP() << p.name << " carries no symbol table";
  }
  for (const Plugin& p : plugins) {
    SCOPED_TRACE(p.name);
    // Loading the next plug-in added nothing to this one's registries.
    EXPECT_EQ(Calls(p.registries->journal), expected);
    // Every unit ran once, counted by the plug-in's own unit guards.
    EXPECT_EQ(p.registries->unitCounters.size(), services::ContractUnits().size());
    for (const auto& [unit, counter] : p.registries->unitCounters) {
      EXPECT_EQ(counter, -1);
      EXPECT_NE(unit, nullptr);
    }
    // Each answers with its own copy of the contract types.
    const soap::TypeInfo* retorno = p.registries->types.URIToClass(
        "http://www.ravex.com.br/sivirafull/Service.asmx", "Retorno");
    ASSERT_NE(retorno, nullptr);
    EXPECT_EQ(retorno->name, "Retorno2");
    EXPECT_NE(retorno, &soap::TypeInfoOf<WSIntegracaoRavex::Retorno2>());
  }
  EXPECT_NE(plugins[0].registries, plugins[1].registries);
  for (auto it = plugins.rbegin(); it != plugins.rend(); ++it) {
    reinterpret_cast<LibExitFn>(dlsym(it->handle, "LibExit"))();
    EXPECT_EQ(dlclose(it->handle), 0);
  }
}

}  // namespace
