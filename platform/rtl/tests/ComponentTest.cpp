#include "rtl/Component.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes its name into `freed` when it goes, so the order of freeing shows.
class Watched : public TComponent {
 public:
  Watched(TComponent* owner, const char* name, std::string& freed)
      : TComponent(owner), m_freed(freed) {
    Name = QString::fromLatin1(name);
  }
  ~Watched() override { m_freed += Name.toStdString(); }

 private:
  std::string& m_freed;
};

TEST(Component, OwnerFreesWhatItOwnsLastFirstAndDownTheTree) {
  std::string freed;
  {
    TComponent owner;
    auto* a = new Watched(&owner, "a", freed);
    new Watched(a, "c", freed);
    new Watched(&owner, "b", freed);
    EXPECT_EQ(owner.ComponentCount(), 2);
    EXPECT_EQ(owner.Components(0), a);
    EXPECT_EQ(a->Owner(), &owner);
    EXPECT_THROW(owner.Components(2), Exception);
  }
  // The last first; a component's own destructor runs before what it owns goes.
  EXPECT_EQ(freed, "bac");
}

TEST(Component, FreedOrMovedItLeavesItsOwner) {
  std::string freed;
  TComponent first;
  TComponent second;
  auto* a = new Watched(&first, "a", freed);
  auto* b = new Watched(&first, "b", freed);
  delete a;
  EXPECT_EQ(first.ComponentCount(), 1);
  EXPECT_EQ(first.Components(0), b);

  second.InsertComponent(b);
  EXPECT_EQ(b->Owner(), &second);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.ComponentCount(), 1);

  second.RemoveComponent(b);
  EXPECT_EQ(b->Owner(), nullptr);
  EXPECT_EQ(second.ComponentCount(), 0);
  EXPECT_EQ(freed, "a");
  delete b;  // nobody owns it any more
  EXPECT_EQ(freed, "ab");
}

}  // namespace
