# Every library of the game, linked whole so that every component registration survives.
get_property(modules GLOBAL PROPERTY NR_MODULES)
nr_link_whole(nightrun nr_core ${modules} nr_game)
