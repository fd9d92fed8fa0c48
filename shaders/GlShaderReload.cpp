// The fresh table of a reload: filled beside the table in use, then kept or
// dropped as one, with the shaders of the table that goes.
#include "gl/GlApi.h"

#include "shaders/GlShaderMgr.h"

namespace {

// Every shader made from the table's blocks: the one of each block compiled
// alone and the one of each unnamed record.
void DeleteShaders(std::deque<ShdrInfo>& records) {
    for (ShdrInfo& record : records) {
        if (record.shaderId != 0) {
            glDeleteShader(record.shaderId);
            record.shaderId = 0;
        }
    }
}

}  // namespace

void GlShaderMgr::BeginFreshTable() {
    if (freshOpen) {
        DropFreshTable();
    }
    table.swap(setAside);
    firstByName.swap(setAsideByName);
    freshOpen = true;
}

void GlShaderMgr::KeepFreshTable() {
    if (!freshOpen) {
        return;
    }
    DeleteShaders(setAside);
    setAsideByName.clear();
    setAside.clear();
    freshOpen = false;
}

void GlShaderMgr::DropFreshTable() {
    if (!freshOpen) {
        return;
    }
    DeleteShaders(table);
    firstByName.clear();
    table.clear();
    table.swap(setAside);
    firstByName.swap(setAsideByName);
    freshOpen = false;
}

void GlShaderMgr::DeleteAllShaders() {
    DeleteShaders(table);
    DeleteShaders(setAside);
}
