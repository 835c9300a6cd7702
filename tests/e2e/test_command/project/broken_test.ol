fn test_never_checked():
    let x: Int = "text"
