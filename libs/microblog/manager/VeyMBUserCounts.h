#pragma once

// A user's protection and counts have the same names on every layer's user
// record, from the protocol's answer up to the host's.

template <class To, class From>
void CopyUserCounts(To& to, const From& from) {
    to.Protected = from.Protected;
    to.FollowersCount = from.FollowersCount;
    to.FriendsCount = from.FriendsCount;
    to.StatusesCount = from.StatusesCount;
}
