/*
 * Counts the progress markers a car drives through and writes the rank it is given on the car's
 * floating label.
 */
#include "circuit/CarPositioning.hpp"

#include "circuit/race_texts.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "state/tags.hpp"

namespace tv {

void CarPositioning::describe(TypeBuilder<CarPositioning>& t) {
    t.field("postionText", &CarPositioning::postionText).field("i", &CarPositioning::i);
}

void CarPositioning::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(tags::WaypointCollider))
        i += 1;
}

void CarPositioning::showRank(int rank) const {
    TextLabel3D* label = postionText.get();
    // A known rank is skipped only if the label has text, so an emptied label is filled again.
    if (!label || (rank == shownRank_ && !label->text().empty()))
        return;
    label->setText(rankLabel(rank));
    shownRank_ = rank;
}

}  // namespace tv
