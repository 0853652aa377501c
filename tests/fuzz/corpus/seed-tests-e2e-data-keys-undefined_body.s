<F1> Nothing()
