let gnull: S0 = null
