/*
 * Exercises a registry that maps class names to factories and to named operations, with two small
 * bank classes behind one abstract base as its subjects. registerBanks fills a registry, and the
 * tests then look names up, create objects and call an operation through the pointer that the
 * lookup returns. Names match whatever their letter case, an unknown name gives a null result, and
 * registries share no entries. The last test takes a registry type whose factory needs an
 * argument.
 */
#include "rtl/ClassRegistry.h"
#include "rtl/StringList.h"
#include "rtl/Variant.h"

#include <gtest/gtest.h>

namespace {

struct TBanco {
  virtual ~TBanco() = default;
  virtual QString Codigo() const = 0;
};
struct TBanco341 : TBanco {
  QString Codigo() const override { return "341"; }
};
struct TBanco653 : TBanco {
  QString Codigo() const override { return "653"; }
};

using BankRegistry = ClassRegistry<TBanco, std::unique_ptr<TBanco>(), bool(TBanco&, TStringList&)>;

// Publish is chained on what RegisterClass returns, so the operation belongs to TfvlBanco341
// alone. TfvlBanco653 is left without one on purpose: a test below expects a null lookup there.
void registerBanks(BankRegistry& r) {
  r.RegisterClass("TfvlBanco341", [] {
     return std::make_unique<TBanco341>();
   }).Publish("GerarRemessa", [](TBanco& b, TStringList& lines) {
    lines.Add("remessa " + b.Codigo());
    return true;
  });
  r.RegisterClass("TfvlBanco653", [] { return std::make_unique<TBanco653>(); });
}

TEST(ClassRegistry, FoundAndNotFound) {
  BankRegistry registry;
  registerBanks(registry);
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"TfvlBanco341", true},
      {"TFVLBANCO341", true},
      {"tfvlbanco653", true},
      {"TfvlBanco999", false},
      {"", false},
      {"TfvlBanco34", false},
  };
  // The three lookups must agree on each name. The empty name and the prefix TfvlBanco34 are
  // misses, so a match takes the whole name.
  for (const auto& c : cases) {
    EXPECT_EQ(registry.HasClass(c.name), c.found) << c.name;
    EXPECT_EQ(registry.FindClass(c.name) != nullptr, c.found) << c.name;
    EXPECT_EQ(registry.Create(c.name) != nullptr, c.found) << c.name;
  }
  EXPECT_EQ(registry.Create("tfvlbanco653")->Codigo(), "653");
  EXPECT_EQ(registry.ClassNames(), QStringList({"TfvlBanco341", "TfvlBanco653"}));
}

TEST(ClassRegistry, PublishedOperationsByName) {
  BankRegistry registry;
  registerBanks(registry);
  const auto* op = registry.FindOperation("TfvlBanco341", "gerarremessa");
  // ASSERT leaves the test here on null, because op is dereferenced below.
  ASSERT_NE(op, nullptr);
  auto bank = registry.Create("TfvlBanco341");
  TStringList lines;
  EXPECT_TRUE((*op)(*bank, lines));
  EXPECT_EQ(lines.Lines(), QStringList({"remessa 341"}));
  EXPECT_EQ(registry.FindOperation("TfvlBanco341", "LerRetorno"), nullptr);
  EXPECT_EQ(registry.FindOperation("TfvlBanco653", "GerarRemessa"), nullptr);
  EXPECT_EQ(registry.FindOperation("TfvlBanco999", "GerarRemessa"), nullptr);
}

TEST(ClassRegistry, InstancesAreIndependentAndNamesUnique) {
  BankRegistry a, b;
  registerBanks(a);
  EXPECT_FALSE(b.HasClass("TfvlBanco341"));
  // A name that differs only in case is a duplicate and throws. Two classes less the one removed
  // below leave a count of 1, so the refused call added nothing.
  EXPECT_THROW(a.RegisterClass("TFVLBANCO341", [] { return std::make_unique<TBanco341>(); }),
               Exception);
  a.UnregisterClass("tfvlbanco341");
  EXPECT_FALSE(a.HasClass("TfvlBanco341"));
  EXPECT_EQ(a.Count(), 1);
}

TEST(ClassRegistry, FactoriesWithArguments) {
  struct TForm {
    explicit TForm(QString o) : owner(std::move(o)) {}
    QString owner;
  };
  ClassRegistry<TForm, std::unique_ptr<TForm>(const QString&)> forms;
  forms.RegisterClass("TF_Erro",
                      [](const QString& owner) { return std::make_unique<TForm>(owner); });
  EXPECT_EQ(forms.Create("tf_erro", QStringLiteral("host"))->owner, "host");
  EXPECT_EQ(forms.Create("TF_Outro", QStringLiteral("host")), nullptr);
}

}  // namespace
