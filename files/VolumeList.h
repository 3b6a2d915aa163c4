#pragma once

#include "base/TyList.h"

#include <string>

// The places offered by the file requester's "Volumes" button: the parts of
// VOLUMES split at ";" when it is set; otherwise "/", the home directory, then
// the parts of PATH split at ":". Empty parts are left out.
class VolumeList {
public:
    // Reads the environment.
    void build();
    TyList<std::string>& entries() { return entries_; }
    int size() const { return entries_.size(); }

private:
    TyList<std::string> entries_;
};
