<F1> Nothing()
