// The project of a generated-program test: ANSI C, English texts, the given
// application resource name; it is the current project while the test runs
// and is freed afterwards with its locks.
#ifndef QUON_TESTS_TYPES_PROGRAMFIXTURE_H
#define QUON_TESTS_TYPES_PROGRAMFIXTURE_H

#include <gtest/gtest.h>

#include "foundation/catalogue.h"
#include "generator/codewriter.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"

namespace quontest {

class ProgramFixture : public ::testing::Test {
 protected:
  explicit ProgramFixture(const char *resName) : resName_(resName) {}
  void SetUp() override {
    SetLanguage(0);
    prj = treetest::Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->ProResName = treetest::S(resName_);
    saved_ = GetCurrentProject();
    SetCurrentProject(prj);
    SetCodeLine(1);
  }
  void TearDown() override {
    SetCurrentProject(saved_);
    FreeProject(prj);
    ReleaseProjectLocks();
  }
  PrjRec *prj = nullptr;

 private:
  const char *resName_;
  PrjRec *saved_ = nullptr;
};

}  // namespace quontest

#endif
