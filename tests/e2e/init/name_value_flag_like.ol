# The value after --name is taken even when it begins with "-".
# command: init proj --name -dash
#> Initialized binary Orlith package '-dash' in 'proj'
