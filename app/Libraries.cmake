# Every library of the game, linked whole so that every component registration survives.
nr_link_whole(nightrun nr_core nr_prefs nr_http nr_session nr_game_demo)
