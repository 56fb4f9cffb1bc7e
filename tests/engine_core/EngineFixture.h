#pragma once
// A clean Director per test, frames of exactly 1/60 s, and a node that records its life cycle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Trace.h"
#include "engine/director/Director.h"
#include "engine/render/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace rvtest {

constexpr float kFrame = 1.f / 60.f;

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        rv::Director::getInstance()->reset();
        rv::GLView* view = rv::GLView::createWithRect("test", rv::Rect(0, 0, 768, 1024));
        view->setDesignResolutionSize(768, 1024, rv::ResolutionPolicy::FIXED_HEIGHT);
        rv::Director::getInstance()->setOpenGLView(view);
        rv::Trace::openCallback([this](const std::string& line) { trace.push_back(line); });
    }
    void TearDown() override {
        rv::Trace::close();
        rv::Director::getInstance()->reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rv::Director::getInstance()->mainLoop(kFrame);
    }
    // A running scene to hang nodes on.
    rv::Scene* runScene() {
        rv::Scene* s = rv::Scene::create();
        rv::Director::getInstance()->runWithScene(s);
        return s;
    }
    // Trace lines of one kind, without the time stamp.
    std::vector<std::string> traced(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& line : trace) {
            auto sp = line.find(' ');
            std::string rest = line.substr(sp + 1);
            if (rest.rfind(kind + " ", 0) == 0 || rest == kind) out.push_back(rest);
        }
        return out;
    }
    std::vector<std::string> trace;
    // For recording nodes: outlives the scenes, which TearDown exits.
    std::vector<std::string> log;
};

// Logs "NAME enter" (before its children enter), "NAME exit" (after its children exited),
// and likewise "NAME enterDone", "NAME exitStart" and "NAME cleanup".
class RecordingLayer : public rv::Layer {
public:
    static RecordingLayer* create(std::vector<std::string>* log, const std::string& name) {
        auto* l = new RecordingLayer();
        l->init();
        l->_log = log;
        l->setTraceName(name);
        l->autorelease();
        return l;
    }
    void onEnter() override {
        record("enter");
        rv::Layer::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        record("enterDone");
        rv::Layer::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        record("exitStart");
        rv::Layer::onExitTransitionDidStart();
    }
    // Logged once the children have exited, so the log shows the order exits complete in.
    void onExit() override {
        rv::Layer::onExit();
        record("exit");
    }
    void cleanup() override {
        record("cleanup");
        rv::Layer::cleanup();
    }

private:
    void record(const char* what) {
        if (_log) _log->push_back(getDescription() + " " + what);
    }
    std::vector<std::string>* _log = nullptr;
};

}  // namespace rvtest
