/*
 * Copies one component's described values onto another by having both describe themselves to a
 * visitor. The source fills a flat list of cells, then the target reads that list back in the same
 * order. Values are matched by position and the field names are ignored, so both Describe calls
 * must visit the same fields in the same sequence. References are redirected during the second
 * pass, so the map must already hold the whole copied tree.
 */
#include "engine/core/TemplateCopy.h"

#include <cstring>
#include <string>
#include <vector>

namespace engine {

namespace {

// One described value of scene data, recorded in visiting order. Running state is left
// out on both sides, so the copy keeps its constructor's values there.
struct Cell {
    int i = 0;
    float f[4] = {0, 0, 0, 0};
    bool b = false;
    std::string s;
    Object* ref = nullptr;
    size_t size = 0;
};

class Capture final : public Describer {
public:
    std::vector<Cell> cells;
    void Int(const char*, int& v) override { if (Cell* c = Add()) c->i = v; }
    void Float(const char*, float& v) override { if (Cell* c = Add()) c->f[0] = v; }
    void Bool(const char*, bool& v) override { if (Cell* c = Add()) c->b = v; }
    void String(const char*, std::string& v) override { if (Cell* c = Add()) c->s = v; }
    void Floats(const char*, float* v, int n) override {
        // The cell has room for four floats, so n must not exceed 4.
        if (Cell* c = Add()) std::memcpy(c->f, v, sizeof(float) * n);
    }
    void Reference(const char*, RefSlot& r) override { if (Cell* c = Add()) c->ref = r.Target(); }
    void List(const char*, ListSlot& l) override {
        Cell* c = Add();
        if (!c) return;
        // The size goes in before the elements: a list of two ints takes three cells, the size 2
        // and then one per int.
        c->size = l.Size();
        for (size_t k = 0; k < l.Size(); ++k) l.Element(k, *this);
    }
    void BeginRecord(const char*) override {}
    void EndRecord() override {}

private:
    Cell* Add() {
        // State fields take no cell here and use none up in Apply::Next, which keeps both passes
        // aligned.
        if (mode() == FieldMode::State) return nullptr;
        cells.emplace_back();
        return &cells.back();
    }
};

class Apply final : public Describer {
public:
    Apply(const std::vector<Cell>& c, const std::map<const Object*, Object*>& m) : cells_(c), map_(m) {}
    void Int(const char*, int& v) override { if (const Cell* c = Next()) v = c->i; }
    void Float(const char*, float& v) override { if (const Cell* c = Next()) v = c->f[0]; }
    void Bool(const char*, bool& v) override { if (const Cell* c = Next()) v = c->b; }
    void String(const char*, std::string& v) override { if (const Cell* c = Next()) v = c->s; }
    void Floats(const char*, float* v, int n) override {
        if (const Cell* c = Next()) std::memcpy(v, c->f, sizeof(float) * n);
    }
    void Reference(const char*, RefSlot& r) override {
        const Cell* c = Next();
        if (!c) return;
        Object* target = c->ref;
        auto it = map_.find(target);
        // A target outside the copied tree is not in the map and is assigned unchanged.
        if (it != map_.end()) target = it->second;
        r.AssignExact(target);
    }
    void List(const char*, ListSlot& l) override {
        const Cell* c = Next();
        if (!c) return;
        l.Resize(c->size);
        for (size_t k = 0; k < c->size; ++k) l.Element(k, *this);
    }
    void BeginRecord(const char*) override {}
    void EndRecord() override {}

private:
    const Cell* Next() {
        if (mode() == FieldMode::State) return nullptr;
        return pos_ < cells_.size() ? &cells_[pos_++] : nullptr;
    }
    const std::vector<Cell>& cells_;
    const std::map<const Object*, Object*>& map_;
    size_t pos_ = 0;
};

}  // namespace

void CopyFields(Component& from, Component& to, const std::map<const Object*, Object*>& map) {
    Capture cap;
    from.Describe(cap);
    Apply app(cap.cells, map);
    to.Describe(app);
}

}  // namespace engine
