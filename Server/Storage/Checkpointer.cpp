#include "Server/Storage/Checkpointer.h"

namespace Tavrin::Server {
namespace {

constexpr int PagesPerCopy = 16'000;
constexpr int PagesBeforeRestart = 64'000;

} // namespace

void Checkpointer::Advance(Database& writer) {
    const int pages = writer.LoggedPages();
    if (pages < pagesHandedOver)
        pagesHandedOver = 0;

    if (pages >= PagesBeforeRestart)
        writer.Checkpoint();
    else if (pages >= pagesHandedOver + PagesPerCopy)
        HandOver(pages);
}

void Checkpointer::Rest(Database& writer) {
    if (const int pages = writer.LoggedPages(); pages > pagesHandedOver)
        HandOver(pages);
}

void Checkpointer::HandOver(int pages) {
    if (worker.TryPost([this] { db.Checkpoint(); }))
        pagesHandedOver = pages;
}

} // namespace Tavrin::Server
