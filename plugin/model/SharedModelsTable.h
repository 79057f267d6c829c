#pragma once
// The shared models' table, shared by CSharedModels.cpp and what the tests read of it.
#include <map>
#include <memory>
#include <string>

#include "SkinEngine/model/CSkinModel.h"

namespace Orvel::Audio::Plugin::SharedModels::Internal {

struct Entry {
  std::unique_ptr<AppEngine::CSkinModel> model;
  int count = 1;
};

// Path -> model and its uses.
std::map<std::string, Entry>& Table();

}  // namespace Orvel::Audio::Plugin::SharedModels::Internal
